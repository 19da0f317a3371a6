// The robot offer marker.
#include "game/customers/RoboInteraction.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(RoboInteraction)

}  // namespace lh
