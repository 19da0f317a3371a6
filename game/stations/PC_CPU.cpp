// The CPU marker.
#include "game/stations/PC_CPU.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_CPU)

}  // namespace lh
