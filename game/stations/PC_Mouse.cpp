// The mouse marker.
#include "game/stations/PC_Mouse.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_Mouse)

}  // namespace lh
