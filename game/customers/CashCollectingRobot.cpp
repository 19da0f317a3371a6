// The cash robot's purchase, queue, drive and collection.
#include "game/customers/CashCollectingRobot.h"

#include <algorithm>

#include "game/customers/AIController.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/state/Notices.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(CashCollectingRobot)

namespace {
// Closer than this to a customer or the resting place the robot counts as there, m.
constexpr float kReachDistance = 1.1f;
// The pause at a customer before the money is taken, s.
constexpr float kCollectDelay = 0.5f;
// The pause after taking the money before driving on, s.
constexpr float kPauseAfter = 1.0f;
}  // namespace

void CashCollectingRobot::Describe(TypeBuilder<CashCollectingRobot>& t) {
    t.State("_positiontoGo", &CashCollectingRobot::_positiontoGo)
        .Field("agent", &CashCollectingRobot::agent)
        .Field("_trigger", &CashCollectingRobot::_trigger)
        .State("isPurhcased", &CashCollectingRobot::isPurhcased)
        .State("haveTarget", &CashCollectingRobot::haveTarget)
        .State("hasReached", &CashCollectingRobot::hasReached)
        .State("isResting", &CashCollectingRobot::isResting)
        .State("_restingPosition", &CashCollectingRobot::_restingPosition)
        .State("_restingRotation", &CashCollectingRobot::_restingRotation)
        .Method("CollectCashFrom", &CashCollectingRobot::CollectCashFrom)
        .Method("CashCollectedFrom", &CashCollectingRobot::CashCollectedFrom)
        .Method("PurchaseRobot", &CashCollectingRobot::PurchaseRobotAt)
        .Method("CheckIsPurchased", &CashCollectingRobot::CheckIsPurchased)
        .Method("CollectMoneyFromCustomer", &CashCollectingRobot::CollectMoneyFromCustomer)
        .Method("CollectingMoney", &CashCollectingRobot::CollectingMoney)
        .Method("ResetBool", &CashCollectingRobot::ResetBool);
}

void CashCollectingRobot::OnEnable() {
    _self = &GameObject();
    _restingPosition = _self->Position();
    _restingRotation = _self->EulerAngles();
    if (!agent) agent = GetComponent<NavMeshAgent>();
    CheckIsPurchased();
}

void CashCollectingRobot::CheckIsPurchased() {
    SaveStore* store = GameServices::StoreOf(*this);
    // Without a save store (a bare test world) the in-memory flag stands.
    const int stored =
        store != nullptr ? store->GetInt(std::string(GameKeys::Key_Robot), 0) : (isPurhcased ? 1 : 0);
    if (stored == 1) {
        isPurhcased = true;
        if (SceneObject* offer = _trigger.Get()) offer->SetActive(false);
    } else if (stored == 0) {
        isPurhcased = false;
        if (SceneObject* offer = _trigger.Get()) offer->SetActive(true);
    }
}

void CashCollectingRobot::PurchaseRobot(SceneObject* panel) {
    CashManager* cash = CashManager::i.Get();
    if (cash == nullptr) {
        LogError("cash robot: no cash ledger in the scene; the robot is not bought");
        return;
    }
    if (cash->_currentCash < kPrice) {
        if (UIManager* ui = UIManager::i.Get()) ui->ShowLowBallance();
        return;
    }
    cash->AddCash(-kPrice, false, CashKind::Robot);
    notices::Confirm(*this, "Cash robot bought", kPrice);
    if (panel != nullptr) panel->SetActive(false);
    isPurhcased = true;
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(std::string(GameKeys::Key_Robot), 1);
    CheckIsPurchased();
}

void CashCollectingRobot::PurchaseRobotAt(std::string panelPath) {
    SceneObject* panel = panelPath.empty() ? nullptr : GetWorld().FindPath(panelPath);
    if (!panelPath.empty() && panel == nullptr)
        LogError("cash robot: no offer panel at \"" + panelPath + "\" to hide after the purchase");
    PurchaseRobot(panel);
}

void CashCollectingRobot::CollectCashFrom(SceneObject* pos) {
    if (isPurhcased && pos != nullptr) _positiontoGo.emplace_back(pos);
}

void CashCollectingRobot::CashCollectedFrom(SceneObject* npc) {
    auto it = std::find_if(_positiontoGo.begin(), _positiontoGo.end(),
                           [npc](const Ref<SceneObject>& r) { return r.Get() == npc; });
    if (it == _positiontoGo.end()) return;
    const bool wasFirst = it == _positiontoGo.begin();
    _positiontoGo.erase(it);
    if (wasFirst) {
        // Paid while the robot paused at it: the collection under way was for this customer, and must
        // not take the next one's money from where the robot stands.
        CancelInvoke("CollectingMoney");
        haveTarget = false;
        hasReached = false;
        isResting = false;
    }
}

bool CashCollectingRobot::IsGone(const Ref<SceneObject>& trigger) {
    const SceneObject* o = trigger.Get();
    return o == nullptr || !o->ActiveInHierarchy();
}

void CashCollectingRobot::DropFinished() {
    // A customer who gave up waiting walks home with its trigger down. Kept in the queue, it would hold
    // the robot for good at the spot where it had waited, and nobody behind it would be collected.
    std::erase_if(_positiontoGo, IsGone);
}

void CashCollectingRobot::Update() {
    if (_self == nullptr) _self = &GameObject();
    // A target who stops waiting before the robot gets there is given up. Once there, the robot keeps
    // its queue as it is until the pause is over, so the payment it takes is the one of the customer it
    // reached (who pays nothing if it has stopped waiting meanwhile).
    if (haveTarget && !hasReached && !_positiontoGo.empty() && IsGone(_positiontoGo.front()))
        haveTarget = false;
    if (!haveTarget) DropFinished();
    NavMeshAgent* drive = agent.Get();
    if (_positiontoGo.empty()) {
        if (isResting) return;
        if (drive != nullptr) drive->SetDestination(_restingPosition);
        if (glm::distance(_self->Position(), _restingPosition) < kReachDistance) {
            isResting = true;
            _self->SetRotation(EulerDegrees(_restingRotation));
        }
        return;
    }
    const SceneObject* target = _positiontoGo.front().Get();
    if (!haveTarget) {
        if (drive != nullptr) drive->SetDestination(target->Position());
        haveTarget = true;
        hasReached = false;
        isResting = false;
    }
    if (!hasReached && glm::distance(_self->Position(), target->Position()) < kReachDistance) {
        CollectMoneyFromCustomer();
        hasReached = true;
    }
}

void CashCollectingRobot::CollectMoneyFromCustomer() {
    Invoke("CollectingMoney", kCollectDelay);
}

void CashCollectingRobot::CollectingMoney() {
    if (!_positiontoGo.empty()) {
        SceneObject* first = _positiontoGo.front().Get();
        if (first != nullptr) {
            if (auto* customer = first->GetComponentInParent<AIController>())
                customer->CollectMoneyFromCustomer(true);
        }
        _positiontoGo.erase(_positiontoGo.begin());
    }
    Invoke("ResetBool", kPauseAfter);
}

void CashCollectingRobot::ResetBool() {
    haveTarget = false;
    hasReached = false;
    isResting = false;
}

}  // namespace lh
