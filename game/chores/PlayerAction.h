// The player character's chores: throwing rubbish into the recycle bin, mopping dirty spots, dropping
// what is carried into the bin, and taking up and putting down the fire extinguisher.
#pragma once

#include <string>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Animator;
class AudioSource;
class IKControl;
class ObjectPicker;
class RecycleBin;
class ThirdPersonController;

// Performs the chore that the zone the player stands in asks for, when the UI hub's action button is
// pressed with no handler of its own. The extinguisher is held apart from whatever is in reach, so a
// rubbish zone or the bin never takes it from the player's hands; while it is held, its "Water" jet
// runs exactly while the spray input is held.
class PlayerAction : public Component {
    LH_COMPONENT(PlayerAction, Component)
  public:
    PlayersAction currentAction = PlayersAction::Empty;                   // what the action button does now
    Ref<IKControl> _playerIk;                                             // the character's hand reach
    Ref<SceneObject> _objectToLift;                                       // the rubbish or pick-up in reach
    std::vector<Vector3> _animationPoints{Vector3(0.0f), Vector3(0.0f)};  // a bin drop's two waypoints
    Ref<SceneObject> _mop;                                                // the mop in the character's hands
    Ref<SceneObject> _rubbish;                                            // the dirty spot in reach
    Ref<ThirdPersonController> _controller;                               // held still while mopping
    bool isCleaning = false;                                              // a mopping is under way
    Ref<SceneObject> _cleaningL;                                          // left-hand target while mopping
    Ref<SceneObject> _cleaningR;                                          // right-hand target while mopping
    Ref<ObjectPicker> _currentTask;                                       // the zone of the spot being mopped
    bool _inHand = false;                // the player carries something (set in the scene)
    Ref<AudioSource> _audioSource;       // plays the chore sounds
    std::string _garbage;                // clip of a drop into the bin
    std::string _cleaning;               // clip of mopping
    Vector3 _binPostion{0.0f};           // where thrown rubbish flies; taken once from the bin
    Ref<SceneObject> _fireExtungvisher;  // the extinguisher in the character's hands
    bool _isholdingObject = false;       // the player holds the extinguisher
    Ref<SceneObject> _waterJet;          // the held extinguisher's "Water" volume
    Ref<Animator> _animator;             // the character's animation: "Cleaning", "Spray"
    Ref<SceneObject> _heldPickUp;        // the pick-up whose extinguisher is in the hands

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PlayerAction>& t);
    // Lets the UI hub's action and drop buttons reach these chores while they are live.
    void OnEnable() override;
    void OnDisable() override;
    // Runs the jet of the held extinguisher while the spray input is held.
    void Update() override;

    // Runs the chore of `currentAction`.
    void DoAction();
    // Puts the held extinguisher down where the one in the hands is.
    void DropObject();
    // Sets what is in reach.
    void SetObjectToLift(SceneObject* object);
    // The mopping pose without a spot, for animation events and scene controls.
    void SetCleacingAnimation();
    // Carries what is in reach in front of the character.
    void SetPostion();

  private:
    // Turns the held extinguisher's jet on or off, telling the front end.
    void SetSpraying(SceneObject& jet, bool spraying);
    // Throws the rubbish in reach into the recycle bin.
    void ThrowRubbish();
    // Starts mopping the spot in reach.
    void StartCleaning();
    // Drops what is in reach into the bin along the bin's waypoints.
    void DropIntoBin();
    // Takes up the extinguisher from its pick-up.
    void TakeExtinguisher();
    // Ends the mopping, 5 s after it began.
    void FinishCleaning();
    // Hands on the mop, player held still, "Cleaning" on.
    void BeginMoppingPose();
    // Counts one chore with the scene's chore counter, when there is one.
    void CountChore();
    // Hides the hub's action button.
    static void HideActionButton();
    // Plays a clip on the chore source; a missing source is skipped.
    void PlayClip(const std::string& clip);
    // Sets the controller's three free-movement speeds.
    void SetSpeeds(float running, float sprint, float walk);

    Ref<SceneObject> _mopping;  // the spot being mopped (no longer in reach)
    Ref<RecycleBin> _bin;       // found once, for its position
};

}  // namespace lh
