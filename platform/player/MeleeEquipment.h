// The weapon the character holds in its right hand.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace lh {

// Holds a weapon (a mop, a baseball bat) at the right-hand attachment point of the character's model.
// A held weapon's Rigidbody is made kinematic so it rides along with the hand; dropping it lets it fall.
class MeleeEquipment : public Component {
    LH_COMPONENT(MeleeEquipment, Component)
  public:
    Ref<SceneObject> _rightHand;              // the attachment point; found by name when left empty
    std::string rightHandName = "RightHand";  // what to look for under the character when it is empty

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<MeleeEquipment>& t);
    // Finds the hand and what it holds, as Init does.
    void Awake() override;

    // Re-reads the hand and what it holds, after the character's model was swapped: an empty or gone
    // hand is looked up by name, and whatever already hangs under it counts as held.
    void Init();
    // Uses another attachment point; whatever hangs under it counts as held.
    void SetRightHand(SceneObject* hand);
    // The attachment point in use, or null.
    SceneObject* RightHand() const { return _rightHand.Get(); }
    // Puts the weapon in the right hand at zero local position and rotation, dropping whatever was held.
    // False, changing nothing, without a weapon or a hand.
    bool Attach(SceneObject* weapon);
    // Lets go of the held weapon where it is in the world: it leaves the character's hierarchy, and its
    // Rigidbody, if it has one, becomes simulated so it falls. The weapon, or null when nothing was held.
    SceneObject* DropWeaponRight();
    // The weapon in the right hand, or null.
    SceneObject* HeldRight() const;
    // True while something is held.
    bool IsHolding() const { return HeldRight() != nullptr; }

  private:
    Ref<SceneObject> _held;
};

}  // namespace lh
