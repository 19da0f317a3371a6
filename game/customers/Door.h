// The cafe's front door: the switch that opens the cafe for business.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;
class Animator;

// Customers are sent only while the door is open. The player at the door gets the door button; a
// press toggles the door, and for 1.5 seconds after a toggle walking in and out of the door's trigger
// neither shows nor hides the button. The first opening in a scene brings out bought decorations.
class Door : public Component {
    LH_COMPONENT(Door, Component)
  public:
    Ref<Animator> _self;  // the door's animation; its boolean "Open"
    bool _door = false;   // open

    static void Describe(TypeBuilder<Door>& t);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    // The door button's handler: toggles the door.
    void OnDoorInteracted();
    // Ends the quiet time after a toggle.
    void InteractingFinish();

    bool interacting = false;    // a toggle happened less than 1.5 s ago
    Ref<AIManager> manager;      // found when the door starts
    bool _isCheckProps = false;  // decorations brought out in this scene
};

}  // namespace lh
