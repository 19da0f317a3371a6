// Every game component type a scene file may name, in one list (one line per class, grouped by folder).
#include "game/GameTypes.h"

#include "platform/core/TypeInfo.h"

namespace lh {

void RegisterGameTypes(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace lh
