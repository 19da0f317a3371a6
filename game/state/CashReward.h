// A cash pickup lying in the world.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Money dropped in the street (the fight club's townspeople leave it). The player walking into it
// gets 20 to 599 cash, and the pickup goes back to its object pool.
class CashReward : public Component {
    LH_COMPONENT(CashReward, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CashReward>& t);
    // The player walking in picks it up.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lh
