// The restricted-area marker.
#include "game/customers/RestrictedEntery.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(RestrictedEntery)

void RestrictedEntery::Describe(TypeBuilder<RestrictedEntery>& t) {
    t.Field("_safePoint", &RestrictedEntery::_safePoint);
}

}  // namespace lh
