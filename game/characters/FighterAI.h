// The fight club's opponent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// On each opponent template, beside its melee AI: the opponent's death tells the scene's fight club
// that the fight is won.
class FighterAI : public Component {
    LH_COMPONENT(FighterAI, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<FighterAI>& t);
    // Listens for the melee AI's death (once per object: pooled copies keep the listener).
    void Awake() override;
    // The opponent died: tells the fight club.
    void OnDie();
};

}  // namespace lh
