// The chair marker.
#include "game/stations/PC_Chair.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_Chair)

}  // namespace lh
