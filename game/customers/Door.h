// The cafe's front door: the switch that opens the cafe for business.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;
class Animator;

// Customers are sent only while the door is open. The player at the door gets the door button; a
// press toggles the door, and for 1.5 seconds after a toggle walking in and out of the door's trigger
// neither shows nor hides the button. The first opening in a scene brings out bought decorations.
// The shut door stands in everyone's way: its leaf (a carving NavSurface, and whatever else blocks
// walkers) is there only while it is shut. Closing stops customers being sent at once, but the leaf
// swings shut only once the last customer still out on a visit has gone home, so nobody is locked in
// or out halfway through a visit.
class Door : public Component {
    LH_COMPONENT(Door, Component)
  public:
    Ref<Animator> _self;     // the door's animation; its boolean "Open"
    bool _door = false;      // open
    Ref<SceneObject> _leaf;  // the leaf's body, active only while the door is shut

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Door>& t);
    // Finds the customer manager; the leaf starts as the door stands.
    void Start() override;
    // A closed door whose leaf waits for the last customer out shuts it once they are all home.
    void Update() override;
    // True while the leaf stands in the doorway.
    bool IsShut() const { return _shut; }
    // The player at the door gets the door button (not within 1.5 s of a toggle).
    void OnTriggerEnter(Collider& other) override;
    // Walking away hides it again (not within 1.5 s of a toggle).
    void OnTriggerExit(Collider& other) override;

  private:
    // The door button's handler: toggles the door.
    void OnDoorInteracted();
    // Ends the quiet time after a toggle.
    void InteractingFinish();
    // Swings the leaf shut (true) or open (false), with the animation's "Open".
    void SetShut(bool shut);

    bool interacting = false;    // a toggle happened less than 1.5 s ago
    Ref<AIManager> manager;      // found when the door starts
    bool _isCheckProps = false;  // decorations brought out in this scene
    bool _shut = true;           // the leaf stands in the doorway
};

}  // namespace lh
