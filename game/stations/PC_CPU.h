// The marker on the root of every CPU template, that tells a placed CPU from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A CPU standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the CPU is sold or replaced.
class PC_CPU : public ObjectSpawn {
    LH_COMPONENT(PC_CPU, ObjectSpawn)
};

}  // namespace lh
