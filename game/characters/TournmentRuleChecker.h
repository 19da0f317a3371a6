// The ring's boundary.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A trigger band along the ring's ropes: the player crossing it during a fight loses the fight.
class TournmentRuleChecker : public Component {
    LH_COMPONENT(TournmentRuleChecker, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<TournmentRuleChecker>& t);
    // The player walking into the band tells the fight club the player left the ring.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lh
