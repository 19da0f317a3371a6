// The monitor marker.
#include "game/stations/PC_Monitor.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_Monitor)

}  // namespace lh
