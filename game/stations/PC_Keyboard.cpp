// The keyboard marker.
#include "game/stations/PC_Keyboard.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(PC_Keyboard)

}  // namespace lh
