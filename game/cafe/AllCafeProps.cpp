// Bringing out bought decorations.
#include "game/cafe/AllCafeProps.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(AllCafeProps)

void AllCafeProps::Describe(TypeBuilder<AllCafeProps>& t) {
    t.Method("CheckForItemToSpawn", &AllCafeProps::CheckForItemToSpawn);
}

void AllCafeProps::CheckForItemToSpawn() {}

}  // namespace lh
