// The marker on the root of every mouse template, that tells a placed mouse from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A mouse standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the mouse is sold or replaced.
class PC_Mouse : public ObjectSpawn {
    LH_COMPONENT(PC_Mouse, ObjectSpawn)
};

}  // namespace lh
