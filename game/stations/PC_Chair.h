// The marker on the root of every chair template, that tells a placed chair from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A chair standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the chair is sold or replaced.
class PC_Chair : public ObjectSpawn {
    LH_COMPONENT(PC_Chair, ObjectSpawn)
};

}  // namespace lh
