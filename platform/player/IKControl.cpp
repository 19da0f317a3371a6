// The reflection listing of the hand and look targets.
#include "platform/player/IKControl.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(IKControl)

void IKControl::Describe(TypeBuilder<IKControl>& t) {
    t.Field("ikActive", &IKControl::ikActive)
        .Field("rightHandObj", &IKControl::rightHandObj)
        .Field("leftHandObj", &IKControl::leftHandObj)
        .Field("lookObj", &IKControl::lookObj)
        .Method("SetIKActive", &IKControl::SetIKActive)
        .Method("IsReaching", &IKControl::IsReaching);
}

}  // namespace lh
