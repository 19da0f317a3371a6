// The marker on the root of every table template, that tells a placed table from the other parts.
#pragma once

#include "game/stations/ObjectSpawn.h"

namespace lh {

// A table standing at a PC station. It adds nothing to the appearing animation; the spawner finds it by
// type under a station's spawn point when the table is sold or replaced.
class PC_Table : public ObjectSpawn {
    LH_COMPONENT(PC_Table, ObjectSpawn)
};

}  // namespace lh
