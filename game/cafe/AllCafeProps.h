// The cafe's decorations, as far as the door reaches them: bringing out what was bought.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Holds every decoration the player can buy and shows the bought ones. The door asks for them the
// first time it opens in a scene; the decorations themselves come with the props shop.
class AllCafeProps : public Component {
    LH_COMPONENT(AllCafeProps, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AllCafeProps>& t);
    // Shows every decoration whose stored flag is set.
    void CheckForItemToSpawn();
};

}  // namespace lh
