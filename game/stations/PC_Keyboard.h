// The marker on the root of every keyboard template, that tells a placed keyboard from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A keyboard standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the keyboard is sold or replaced.
class PC_Keyboard : public ObjectSpawn {
    LH_COMPONENT(PC_Keyboard, ObjectSpawn)
};

}  // namespace lh
