// The marker on the root of every monitor template, that tells a placed monitor from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A monitor standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the monitor is sold or replaced.
class PC_Monitor : public ObjectSpawn {
    LH_COMPONENT(PC_Monitor, ObjectSpawn)
};

}  // namespace lh
