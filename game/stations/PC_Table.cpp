// The table marker.
#include "game/stations/PC_Table.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_Table)

}  // namespace lh
