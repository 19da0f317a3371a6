// An area of the world where the player's own action button (the attack) applies.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ThirdPersonController;

// A trigger volume (a collider with isTrigger on the same object): the character tagged "Player"
// walking in tells its controller it entered an action area, walking out that it left. Disabled or
// deactivated while the character stands in it, it counts as left, so the button never outlives it.
class ActionArea : public Component {
    LH_COMPONENT(ActionArea, Component)
  public:
    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<ActionArea>& t);
    // The player walking in enters the area.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out leaves it.
    void OnTriggerExit(Collider& other) override;
    // Switched off with the player inside: the player leaves it.
    void OnDisable() override;
    // True while the player stands in this area.
    bool HoldsPlayer() const { return static_cast<bool>(_inside); }

  private:
    Ref<ThirdPersonController> _inside;  // the player standing in it
};

}  // namespace lh
