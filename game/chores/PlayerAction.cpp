// The chores on the player character: throws, mopping, bin drops and the extinguisher.
#include "game/chores/PlayerAction.h"

#include <array>

#include "game/chores/ActionTODo.h"
#include "game/chores/ObjectPicker.h"
#include "game/chores/RecycleBin.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Cues.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/player/IKControl.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/tween/Tweens.h"

namespace lh {

// Carries out the chore that a zone has written into currentAction, on the object the zone left in
// _objectToLift or _rubbish. A press reaches DoAction through the hub, which picks one private
// method; that method checks its target, clears the reference so the same object isn't used twice,
// and counts the chore unless it is the extinguisher. Mopping is the one chore in two halves,
// joined by a timed call and _mopping. _isholdingObject bars the other chores while the
// extinguisher is held and lets Update run the jet.
LH_DEFINE_COMPONENT(PlayerAction)

namespace {

constexpr float kThrowSeconds = 1.5f;  // the flight of thrown rubbish
// Longer than the flight: the rubbish arrives after 1.5 s and shrinks for another 0.5 s at the bin
// before it is hidden.
constexpr float kThrowShrinkSeconds = 2.0f;
constexpr float kThrowRise = 1.5f;    // m above where the rubbish lay
constexpr float kBinRise = 1.2f;      // m above the bin where it lands
constexpr float kDropSeconds = 1.0f;  // flight and shrink of a drop into the bin
constexpr float kCleaningSeconds = 5.0f;
constexpr float kRunning = 5.0f;  // m/s, the controller's free-movement speeds after mopping
constexpr float kSprint = 10.0f;
constexpr float kWalk = 3.0f;

// Accepts null so that callers can pass a GetComponent result straight in.
void Disable(Collider* collider) {
    if (collider != nullptr) collider->SetEnabled(false);
}

// Flies an object along a path and shrinks it away; once gone it is hidden.
void FlyAway(World& world, SceneObject* object, std::span<const Vector3> path, float flight, float shrink) {
    // Without the tween service nothing would ever finish the flight, so the object is hidden at
    // once.
    auto* tweens = world.GetService<Tweens>();
    if (tweens == nullptr) {
        object->SetActive(false);
        return;
    }
    tweens->MovePath(object, path, flight);
    const TweenId scale = tweens->ScaleTo(object, Vector3(0.0f), shrink);
    // Hiding hangs on the shrink, not the flight, so the shrink must last at least as long. The
    // callback holds a Ref and tests it because the object may be gone by then.
    tweens->OnComplete(scale, [gone = Ref<SceneObject>(object)] {
        if (gone) gone->SetActive(false);
    });
}

}  // namespace

// FinishCleaning has to be listed although it is private: StartCleaning schedules it by that name.
void PlayerAction::Describe(TypeBuilder<PlayerAction>& t) {
    t.State("currentAction", &PlayerAction::currentAction)
        .Field("_playerIk", &PlayerAction::_playerIk)
        .State("_objectToLift", &PlayerAction::_objectToLift)
        .State("_animationPoints", &PlayerAction::_animationPoints)
        .Field("_mop", &PlayerAction::_mop)
        .State("_rubbish", &PlayerAction::_rubbish)
        .Field("_controller", &PlayerAction::_controller)
        .State("isCleaning", &PlayerAction::isCleaning)
        .Field("_cleaningL", &PlayerAction::_cleaningL)
        .Field("_cleaningR", &PlayerAction::_cleaningR)
        .State("_currentTask", &PlayerAction::_currentTask)
        .Field("_inHand", &PlayerAction::_inHand)
        .Field("_audioSource", &PlayerAction::_audioSource)
        .Field("_garbage", &PlayerAction::_garbage)
        .Field("_cleaning", &PlayerAction::_cleaning)
        .State("_binPostion", &PlayerAction::_binPostion)
        .Field("_fireExtungvisher", &PlayerAction::_fireExtungvisher)
        .State("_isholdingObject", &PlayerAction::_isholdingObject)
        .Field("_waterJet", &PlayerAction::_waterJet)
        .Field("_animator", &PlayerAction::_animator)
        .State("_heldPickUp", &PlayerAction::_heldPickUp)
        .Method("DoAction", &PlayerAction::DoAction)
        .Method("DropObject", &PlayerAction::DropObject)
        .Method("SetObjectToLift", &PlayerAction::SetObjectToLift)
        .Method("SetCleacingAnimation", &PlayerAction::SetCleacingAnimation)
        .Method("SetPostion", &PlayerAction::SetPostion)
        .Method("FinishCleaning", &PlayerAction::FinishCleaning);
}

void PlayerAction::OnEnable() {
    if (UIManager* hub = UIManager::i.Get()) {
        hub->doChore.Register(this, [this] { DoAction(); });
        hub->dropCarried.Register(this, [this] { DropObject(); });
    }
}

// The registered handlers capture this, so they are withdrawn under the same key before the
// component stops being live.
void PlayerAction::OnDisable() {
    if (UIManager* hub = UIManager::i.Get()) {
        hub->doChore.Unregister(this);
        hub->dropCarried.Unregister(this);
    }
}

void PlayerAction::Update() {
    SceneObject* jet = _waterJet.Get();
    if (jet == nullptr) return;
    const ThirdPersonController* controller = _controller.Get();
    // A missing controller counts as not spraying, which also shuts off a jet that was running.
    const bool spraying =
        _isholdingObject && controller != nullptr && controller->IsHeld(ControllerInput::Spray);
    SetSpraying(*jet, spraying);
}

void PlayerAction::SetSpraying(SceneObject& jet, bool spraying) {
    // The jet's own active state serves as the memory of the last call, so Update can call this
    // each frame while the cue and animator change only on a switch.
    if (jet.ActiveSelf() == spraying) return;
    jet.SetActive(spraying);
    // The jet's volume is what puts fires out; the front end draws the spray itself.
    Cues::Raise(GetWorld(), spraying ? Cue::EffectStarted("Spray", &jet) : Cue::EffectStopped("Spray", &jet));
    if (Animator* animator = _animator.Get()) animator->SetBool("Spray", spraying);
}

// currentAction isn't reset after a chore. A repeated press comes back here and is turned away by
// the chore's own check on its cleared target.
void PlayerAction::DoAction() {
    switch (currentAction) {
        case PlayersAction::Picking:
            ThrowRubbish();
            break;
        case PlayersAction::Cleaning:
            StartCleaning();
            break;
        case PlayersAction::Empty:
            LogInfo("Empty");
            break;
        case PlayersAction::Recylebin:
            DropIntoBin();
            break;
        case PlayersAction::FireExtengvisher:
            TakeExtinguisher();
            break;
    }
}

void PlayerAction::ThrowRubbish() {
    // With the extinguisher in the hands nothing else is picked up.
    SceneObject* rubbish = _objectToLift.Get();
    if (rubbish == nullptr || _isholdingObject) return;
    // Detached first, so that a moving parent can't drag the rubbish along during its flight.
    rubbish->SetParent(nullptr);
    if (SceneObject* body = rubbish->Child(0)) Disable(body->GetComponent<Collider>());
    if (SceneObject* look = rubbish->Child(1)) look->SetActive(false);
    // ObjectPicker names its own object as the one to lift, so this switches off the collider
    // beside the zone and keeps flying rubbish from being offered again.
    Disable(rubbish->GetComponent<Collider>());
    // Zero stands for a position not yet known. The search repeats until a bin is found, and later
    // throws reuse the stored position.
    if (_binPostion == Vector3(0.0f)) {
        if (!_bin) _bin = GetWorld().FindObjectOfType<RecycleBin>();
        if (RecycleBin* bin = _bin.Get()) _binPostion = bin->GameObject().Position();
    }
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->ShowVfxTaskComplete(rubbish->Position());
    // Rubbish at (2, 0, 3) and a bin at (6, 0, 3) give the waypoints (2, 1.5, 3) and (6, 1.2, 3).
    const std::array<Vector3, 2> path = {rubbish->Position() + Vector3(0, kThrowRise, 0),
                                         _binPostion + Vector3(0, kBinRise, 0)};
    FlyAway(GetWorld(), rubbish, path, kThrowSeconds, kThrowShrinkSeconds);
    // Forgotten at the throw rather than on landing, so a second press in flight can't count it again.
    _objectToLift = nullptr;
    CountChore();
    if (Animator* animator = _animator.Get()) animator->CrossFadeInFixedTime("Press_Lever", 0.25f, 0);
    HideActionButton();
}

void PlayerAction::StartCleaning() {
    SceneObject* spot = _rubbish.Get();
    // isCleaning keeps a second spot from starting while the finish of the first is still pending.
    if (isCleaning || spot == nullptr || _isholdingObject) return;
    Disable(spot->GetComponent<Collider>());
    // Kept beyond this call because CountChore passes it to the counter when the mopping ends.
    _currentTask = spot->GetComponent<ObjectPicker>();
    if (ObjectPicker* zone = _currentTask.Get()) zone->SetEnabled(false);
    // The spot is no longer in reach once mopping starts, so it can't be mopped (and counted) twice.
    _mopping = spot;
    _rubbish = nullptr;
    BeginMoppingPose();
    HideActionButton();
    PlayClip(_cleaning);
    // The name must match the one in Describe; the spot itself waits in _mopping until then.
    Invoke("FinishCleaning", kCleaningSeconds);
}

// Shared by real mopping and the bare pose. The hand targets are set before the reach is switched
// on, so it starts out aimed at the mop grips.
void PlayerAction::BeginMoppingPose() {
    isCleaning = true;
    if (IKControl* ik = _playerIk.Get()) {
        ik->leftHandObj = _cleaningL;
        ik->rightHandObj = _cleaningR;
        ik->SetIKActive(true);
    }
    if (SceneObject* mop = _mop.Get()) mop->SetActive(true);
    // Zero speeds hold the character in place; FinishCleaning puts fixed values back, not the ones
    // found here.
    SetSpeeds(0.0f, 0.0f, 0.0f);
    if (Animator* animator = _animator.Get()) animator->SetBool("Cleaning", true);
}

void PlayerAction::SetCleacingAnimation() {
    BeginMoppingPose();
}

// The spot may no longer exist after the wait. Hiding it and its effect are then skipped, but the
// pose still ends, movement returns and the chore counts.
void PlayerAction::FinishCleaning() {
    SceneObject* spot = _mopping.Get();
    if (spot != nullptr) spot->SetActive(false);
    isCleaning = false;
    if (IKControl* ik = _playerIk.Get()) ik->SetIKActive(false);
    if (SceneObject* mop = _mop.Get()) mop->SetActive(false);
    SetSpeeds(kRunning, kSprint, kWalk);
    if (VfxManager* vfx = VfxManager::i.Get(); vfx != nullptr && spot != nullptr)
        vfx->ShowVfxTaskComplete(spot->Position());
    if (Animator* animator = _animator.Get()) animator->SetBool("Cleaning", false);
    _mopping = nullptr;
    CountChore();
}

void PlayerAction::DropIntoBin() {
    SceneObject* carried = _objectToLift.Get();
    if (carried == nullptr || _isholdingObject) return;
    carried->SetParent(nullptr);
    // ObjectPicker fills these from the bin zone's first two children; the size checks guard the
    // indexing should the list be shorter.
    const std::array<Vector3, 2> path = {_animationPoints.size() > 0 ? _animationPoints[0] : Vector3(0.0f),
                                         _animationPoints.size() > 1 ? _animationPoints[1] : Vector3(0.0f)};
    // Flight and shrink last equally long, so the object vanishes as it arrives.
    FlyAway(GetWorld(), carried, path, kDropSeconds, kDropSeconds);
    _objectToLift = nullptr;
    if (IKControl* ik = _playerIk.Get()) ik->SetIKActive(false);
    HideActionButton();
    CountChore();
    // Empty hands let the picking, cleaning and extinguisher zones offer their chores again.
    _inHand = false;
    PlayClip(_garbage);
}

void PlayerAction::TakeExtinguisher() {
    SceneObject* pickUp = _objectToLift.Get();
    if (pickUp == nullptr || _isholdingObject) return;
    pickUp->SetActive(false);
    // Held apart from what is in reach: a rubbish zone or the bin can no longer reach it.
    _heldPickUp = pickUp;
    _objectToLift = nullptr;
    // The extinguisher in the hands is a separate object from the pick-up, so taking it up swaps
    // which of the two is visible.
    if (SceneObject* held = _fireExtungvisher.Get()) held->SetActive(true);
    if (IKControl* ik = _playerIk.Get()) ik->SetIKActive(true);
    _isholdingObject = true;
    // The hidden pick-up raises no exit, so its action button would stay up with nothing left to do.
    HideActionButton();
    if (UIManager* ui = UIManager::i.Get(); ui != nullptr && ui->_dropButton)
        ui->_dropButton->SetActive(true);
}

void PlayerAction::DropObject() {
    if (!_isholdingObject) return;
    SceneObject* held = _fireExtungvisher.Get();
    // The pick-up is moved before it is shown, so it reappears where the player stands, not where
    // it was taken. Without an object in the hands it returns at its old place.
    if (SceneObject* pickUp = _heldPickUp.Get()) {
        if (held != nullptr) {
            pickUp->SetPosition(held->Position());
            pickUp->SetRotation(held->Rotation());
        }
        pickUp->SetActive(true);
    }
    if (held != nullptr) held->SetActive(false);
    // Stopped here directly, as Update would only notice the cleared flag on its next run.
    if (SceneObject* jet = _waterJet.Get()) SetSpraying(*jet, false);
    // Needed apart from SetSpraying, which is skipped without a jet and returns early if the jet
    // is already off.
    if (Animator* animator = _animator.Get()) animator->SetBool("Spray", false);
    if (IKControl* ik = _playerIk.Get()) ik->SetIKActive(false);
    _isholdingObject = false;
    _heldPickUp = nullptr;
}

void PlayerAction::SetObjectToLift(SceneObject* object) {
    _objectToLift = object;
}

void PlayerAction::SetPostion() {
    SceneObject* object = _objectToLift.Get();
    if (object == nullptr) return;
    object->SetParent(&GameObject(), false);
    // The offset is in the character's own frame, 1 up and 0.6 along its local z axis, so the
    // object follows every turn.
    object->SetLocalPosition(Vector3(0.0f, 1.0f, 0.6f));
}

// The zone handed over may be null, since only mopping sets _currentTask.
void PlayerAction::CountChore() {
    if (auto* counter = GetWorld().FindObjectOfType<ActionTODo>())
        counter->OnActionComplete(_currentTask.Get());
}

void PlayerAction::HideActionButton() {
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void PlayerAction::PlayClip(const std::string& clip) {
    if (AudioSource* source = _audioSource.Get(); source != nullptr && !clip.empty())
        source->PlayOneShot(clip);
}

// The order is run, sprint, walk and not slowest to fastest: after mopping the call passes 5, 10,
// 3.
void PlayerAction::SetSpeeds(float running, float sprint, float walk) {
    ThirdPersonController* controller = _controller.Get();
    if (controller == nullptr) return;
    controller->runSpeed = running;
    controller->sprintSpeed = sprint;
    controller->walkSpeed = walk;
}

}  // namespace lh
