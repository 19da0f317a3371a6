// A customer's visit: walking to the seat, playing, paying or running off, and walking back.
#include "game/customers/AIController.h"

#include "game/cafe/InternetCafeManager.h"
#include "game/customers/AIManager.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/customers/RestrictedEntery.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/state/CashManager.h"
#include "game/stations/PCSlot.h"
#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Marker.h"

namespace lh {

LH_DEFINE_COMPONENT(AIController)

namespace {
// Closer than this to its destination a customer counts as arrived, m.
constexpr float kArrivalDistance = 1.1f;
// How far from a seat the navigation mesh is searched for the customer's destination, m.
constexpr float kSeatSearchDistance = 1.0f;
// A knocked-down customer lies this long before it rejoins the pool, s.
constexpr float kKnockedDownSeconds = 5.0f;
}  // namespace

void AIController::Describe(TypeBuilder<AIController>& t) {
    t.HearsTriggersFrom({"Restricted"})
        .State("_manager", &AIController::_manager)
        .Field("_moneyCollectionTrigger", &AIController::_moneyCollectionTrigger)
        .State("agent", &AIController::agent)
        .State("newPos", &AIController::newPos)
        .Field("_animator", &AIController::_animator)
        .State("_waitingToCollectReward", &AIController::_waitingToCollectReward)
        .State("_isGoingiForChair", &AIController::_isGoingiForChair)
        .State("_inPc", &AIController::_inPc)
        .State("_canTakeDamageFromPlayer", &AIController::_canTakeDamageFromPlayer)
        .State("_wasInChair", &AIController::_wasInChair)
        .State("_spawnedPostion", &AIController::_spawnedPostion)
        .State("_waitForMoneyPos", &AIController::_waitForMoneyPos)
        .State("rewardForPC", &AIController::rewardForPC)
        .Field("_fill", &AIController::_fill)
        .Field("_catchArea", &AIController::_catchArea)
        .State("_station", &AIController::_station)
        .State("timeRemaing", &AIController::timeRemaing)
        .Field("totalTimeWaiting", &AIController::totalTimeWaiting)
        .Field("workingTime", &AIController::workingTime)
        .Field("isLeft", &AIController::isLeft)
        .Method("Init", &AIController::Init)
        .Method("WanderAi", &AIController::WanderAi)
        .Method("CollectMoneyFromCustomer", &AIController::CollectMoneyFromCustomer)
        .Method("OnTakenDamageByPlayer", &AIController::OnTakenDamageByPlayer)
        .Method("EndWaitTime", &AIController::EndWaitTime)
        .Method("DisableSelf", &AIController::DisableSelf)
        .Method("StartTyping", &AIController::StartTyping)
        .Method("WorkCompleteGoBack", &AIController::WorkCompleteGoBack)
        .Method("StartWorking", &AIController::StartWorking)
        .Method("MakePlayerDead", &AIController::MakePlayerDead)
        .Method("SetNewPostion", &AIController::SetNewPostion)
        .Method("setNewPos", &AIController::setNewPos);
}

void AIController::Init(Vector3 position, int reward, SceneObject* waitForMoneyPos, bool Direaction) {
    if (_self == nullptr) _self = &GameObject();
    isLeft = Direaction;
    _self->SetActive(true);
    // A fresh visit: nothing left over from the last one. A customer that ran off unhit would otherwise
    // still take a hit as a payment, and a late time-out or lie-down timer would end this visit.
    MarkRunner(false);
    CancelInvoke("EndWaitTime");
    CancelInvoke("DisableSelf");
    _stoodUp = false;
    _waitForMoneyPos = waitForMoneyPos;
    rewardForPC = reward;
    _spawnedPostion = _self->Position();
    if (!_animator) _animator = GetComponentInChildren<Animator>();
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (NavMeshAgent* a = agent.Get())
        a->SetEnabled(true);
    else
        LogError("customer " + _self->Path() + " has no NavMeshAgent: it cannot walk to its seat");
    if (auto* collider = GetComponent<Collider>()) collider->isTrigger = true;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->Stop();
    }
    SetNewPostion(position);
}

void AIController::SetNewPostion(Vector3 position) {
    Vector3 onMesh;
    auto* nav = GetWorld().GetService<NavigationService>();
    // No mesh near the seat leaves the previous destination in force.
    if (nav != nullptr && nav->SamplePosition(position, kSeatSearchDistance, -1, onMesh)) newPos = onMesh;
    if (NavMeshAgent* a = agent.Get()) a->SetDestination(newPos);
    _isGoingiForChair = true;
    _wasInChair = false;
    SetAnimatorBool("Sneak", false);
    SetAnimatorBool("Fall", false);
}

void AIController::Update() {
    SceneObject& self = GameObject();
    if (_waitingToCollectReward) {
        timeRemaing -= GetTime().deltaTime;
        if (SceneObject* fill = _fill.Get()) {
            Vector3 scale = fill->LocalScale();
            scale.x = timeRemaing / totalTimeWaiting;
            fill->SetLocalScale(scale);
        }
        return;
    }
    if (_isGoingiForChair) {
        if (!_inPc && glm::distance(self.Position(), newPos) < kArrivalDistance) {
            _inPc = true;
            _posed = false;
            StartCoroutine("StartTyping");
        }
    } else if (_wasInChair) {
        if (glm::distance(self.Position(), newPos) < kArrivalDistance) DisableSelf();
    } else {
        return;
    }
    if (_inPc && !(_posed && self.TransformStamp() == _posedStamp && newPos == _posedAt)) {
        // Kept on the seat, facing the station's side (its agent is out of the crowd meanwhile).
        static const Quaternion kFacingLeftSide = EulerDegrees(Vector3(0.0f, 90.0f, 0.0f));
        static const Quaternion kFacingRightSide = EulerDegrees(Vector3(0.0f, 270.0f, 0.0f));
        self.SetPosition(newPos);
        self.SetRotation(isLeft ? kFacingLeftSide : kFacingRightSide);
        _posedAt = newPos;
        _posedStamp = self.TransformStamp();
        _posed = true;
    }
    if (Animator* animator = _animator.Get()) {
        if (_speedAnimator != animator) {
            _speedAnimator = animator;
            _speedPlace = animator->FloatPlace("Speed");
        }
        const NavMeshAgent* a = agent.Get();
        animator->SetFloatAt(_speedPlace, a != nullptr ? glm::length(a->Velocity()) : 0.0f);
    }
}

Routine AIController::StartTyping() {
    StartWorking();
    co_await WaitForSeconds(workingTime);
    // A customer whose station closed under it stood up early; this stand-up then changes nothing, but
    // the play it started still counts as a served customer.
    WanderAi();
    if (TaskManager* tasks = TaskManager::i.Get()) tasks->TaskIsComplete(5);
}

void AIController::StartWorking() {
    // Stopped, and out of the crowd while it sits: a seated customer needs no steering, and a cafe full
    // of them would otherwise cost the crowd a path update each a frame.
    if (NavMeshAgent* a = agent.Get()) {
        a->SetStopped(true);
        a->SetEnabled(false);
    }
    SetAnimatorBool("Chair", true);
}

void AIController::WanderAi() {
    // One stand-up a visit: a customer stood up early by its station closing would otherwise, when its
    // play time ends, wait to pay (and pay) a second time, or draw again after running off.
    if (_stoodUp) return;
    _stoodUp = true;
    SetAnimatorBool("Chair", false);
    if (GetWorld().GetRandom().Range(0, 3) != 0) {
        if (LevelManager* level = LevelManager::i.Get()) level->ShowHint(LevelManager::kHintCollect);
        SetWaitingBar(true);
        // It stands still until it leaves, out of the crowd like a seated customer.
        if (NavMeshAgent* a = agent.Get()) {
            a->SetStopped(true);
            a->SetEnabled(false);
        }
        if (SceneObject* stand = _waitForMoneyPos.Get()) {
            SceneObject& self = GameObject();
            self.SetPosition(stand->Position());
            self.SetRotation(stand->Rotation());
        }
        if (SceneObject* trigger = _moneyCollectionTrigger.Get()) trigger->SetActive(true);
        _waitingToCollectReward = true;
        SetAnimatorBool("WaitToPay", true);
        timeRemaing = totalTimeWaiting;
        Invoke("EndWaitTime", totalTimeWaiting);
        if (AIManager* manager = _manager.Get())
            manager->AvalibleForMoneyCollection(_moneyCollectionTrigger.Get());
        return;
    }
    MarkRunner(true);
    if (AIManager* manager = _manager.Get()) ++manager->CountVisits().ranOff;
    WorkCompleteGoBack();
    SetAnimatorBool("Sneak", true);
    if (LevelManager* level = LevelManager::i.Get()) level->ShowHint(LevelManager::kHintRunner);
}

void AIController::CollectMoneyFromCustomer(bool fromRobo) {
    if (!_waitingToCollectReward) return;
    CancelInvoke("EndWaitTime");
    // The coins fly from whoever took the money: the robot, or the player.
    const AIManager* pool = _manager.Get();
    CashCollectingRobot* collector = fromRobo && pool != nullptr ? pool->Robo() : nullptr;
    Pay(collector != nullptr ? &collector->GameObject() : nullptr);
    // Paid: what follows is the same walk home as giving up, without counting as one.
    _waitingToCollectReward = false;
    SetAnimatorBool("WaitToPay", false);
    if (AIManager* manager = _manager.Get()) ++manager->CountVisits().served;
    EndWaitTime();
    if (fromRobo) return;
    if (AIManager* manager = _manager.Get()) {
        if (CashCollectingRobot* robot = manager->Robo())
            robot->CashCollectedFrom(_moneyCollectionTrigger.Get());
    }
}

void AIController::EndWaitTime() {
    // Still waiting here means patience ran out before anyone took the payment.
    if (_waitingToCollectReward) {
        if (AIManager* manager = _manager.Get()) ++manager->CountVisits().timedOut;
    }
    _waitingToCollectReward = false;
    SetAnimatorBool("WaitToPay", false);
    if (auto* cafe = GetWorld().FindObjectOfType<InternetCafeManager>()) cafe->GetRandomBadComent();
    if (SceneObject* trigger = _moneyCollectionTrigger.Get()) trigger->SetActive(false);
    SetWaitingBar(false);
    WorkCompleteGoBack();
    EndSpentHints();
}

void AIController::EndSpentHints() {
    LevelManager* level = LevelManager::i.Get();
    if (level == nullptr) return;
    bool waiting = false;
    bool running = false;
    GetWorld().ForEachObjectOfType<AIController>([&](const AIController* other) {
        waiting = waiting || other->_waitingToCollectReward;
        running = running || other->_canTakeDamageFromPlayer;
    });
    if (!waiting) level->EndHint(LevelManager::kHintCollect);
    if (!running) level->EndHint(LevelManager::kHintRunner);
}

void AIController::WorkCompleteGoBack() {
    if (AIManager* manager = _manager.Get()) manager->PCUsedByAI(this);
    _wasInChair = true;
    _isGoingiForChair = false;
    _inPc = false;
    // Back into the crowd where it stands, free to walk.
    if (NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        a->SetStopped(false);
    }
    setNewPos(false, nullptr);
}

void AIController::setNewPos(bool /*wasInPC*/, SceneObject* /*safepoint*/) {
    // Whatever the caller suggests, the customer goes back to where its visit began.
    newPos = _spawnedPostion;
    if (NavMeshAgent* a = agent.Get()) a->SetDestination(newPos);
}

void AIController::OnTriggerEnter(Collider& other) {
    if (_isGoingiForChair || !other.GameObject().CompareTag("Restricted")) return;
    auto* area = other.GetComponent<RestrictedEntery>();
    if (area == nullptr) {
        LogError("area " + other.GameObject().Path() + " is tagged Restricted but has no RestrictedEntery");
        setNewPos(false, nullptr);
        return;
    }
    setNewPos(false, area->_safePoint.Get());
}

void AIController::OnTakenDamageByPlayer() {
    if (!_canTakeDamageFromPlayer) return;
    LogInfo("Damage Taken By Player");
    MakePlayerDead();
    SetAnimatorBool("Fall", true);
    MarkRunner(false);
    EndSpentHints();
}

void AIController::MakePlayerDead() {
    if (NavMeshAgent* a = agent.Get()) {
        a->SetStopped(true);
        a->SetEnabled(false);
    }
    if (auto* collider = GetComponent<Collider>()) collider->isTrigger = false;
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = false;
    Pay();
    Invoke("DisableSelf", kKnockedDownSeconds);
}

void AIController::Pay(SceneObject* collector) {
    if (CashManager* cash = CashManager::i.Get())
        cash->AddCash(rewardForPC, false, CashKind::Customer, collector);
    if (AIManager* manager = _manager.Get()) manager->CountTakings(_station.Get(), rewardForPC);
}

void AIController::DisableSelf() {
    // Once back in the pool a second call (the lie-down timer after the walk home ended) changes nothing.
    if (!GameObject().ActiveSelf()) return;
    GameObject().SetActive(false);
    EndSpentHints();  // counts the customers still out, this one no longer among them
    if (AIManager* manager = _manager.Get()) manager->AiAvalibleForPC(this);
}

void AIController::MarkRunner(bool running) {
    _canTakeDamageFromPlayer = running;
    // A customer running off unpaid is singled out for the player to catch.
    if (auto* marker = GetComponent<Marker>()) marker->SetEnabled(running);
    // Near a runner the player's attack applies, so the controller's action button shows for it.
    if (SceneObject* area = _catchArea.Get()) area->SetActive(running);
}

void AIController::SetWaitingBar(bool shown) {
    if (SceneObject* fill = _fill.Get()) {
        if (SceneObject* bar = fill->Parent()) bar->SetActive(shown);
    }
}

void AIController::SetAnimatorBool(const char* name, bool value) {
    if (Animator* animator = _animator.Get()) animator->SetBool(name, value);
}

}  // namespace lh
