// The cash-collecting robot: bought once, it drives from one waiting customer to the next and takes
// their money.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class NavMeshAgent;

// Until bought for 4000 its offer stands in the cafe and nobody is queued. Bought (stored under
// "Key_Robot"), it queues the payment trigger of every customer who starts waiting, drives to the first,
// pauses 0.5 s, takes the payment of whoever is first in the queue then, pauses 1 s more and drives to
// the next; with nobody waiting it drives back to where it stood when enabled and takes its resting pose.
// The player may collect too; a customer the player paid leaves the queue at once.
class CashCollectingRobot : public Component {
    LH_COMPONENT(CashCollectingRobot, Component)
  public:
    // What buying the robot costs, in cash.
    static constexpr int kPrice = 4000;

    // Payment triggers of waiting customers, in the order they started waiting; the first is the target.
    std::vector<Ref<SceneObject>> _positiontoGo;
    Ref<NavMeshAgent> agent;    // drives the robot
    Ref<SceneObject> _trigger;  // the robot's offer, shown while it is not bought
    bool isPurhcased = false;   // bought

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CashCollectingRobot>& t);
    // Takes the resting place and pose from where the robot stands, and reads whether it is bought.
    void OnEnable() override;
    // Drives to the first waiting customer, or back to the resting place when nobody waits.
    void Update() override;

    // Queues a customer who starts waiting to pay (only once the robot is bought).
    void CollectCashFrom(SceneObject* pos);
    // Drops a customer the player has just collected from; the robot turns to the next if it was the one.
    void CashCollectedFrom(SceneObject* npc);
    // The offer's buy button: pays 4000 and hides `panel`, or opens the shop when cash is short.
    void PurchaseRobot(SceneObject* panel);

  private:
    // Reads whether the robot is bought and shows or hides the offer to match.
    void CheckIsPurchased();
    // Arrived at a customer: takes the payment after 0.5 s.
    void CollectMoneyFromCustomer();
    // Takes the first queued customer's payment, then pauses 1 s.
    void CollectingMoney();
    // Ends the pause: the robot looks for its next target.
    void ResetBool();
    // The buy button's form: the panel named by its path from a root ("RobotOffer/Panel").
    void PurchaseRobotAt(std::string panelPath);
    // A queued customer who no longer waits: its trigger is down or gone.
    static bool IsGone(const Ref<SceneObject>& trigger);
    // Drops queued customers who no longer wait.
    void DropFinished();

    bool haveTarget = false;  // the agent has been sent to the current target
    bool hasReached = false;  // at the current target, a collection under way
    bool isResting = false;   // standing at the resting place in the resting pose
    SceneObject* _self = nullptr;
    Vector3 _restingPosition{0.0f};  // where the robot stood when enabled
    Vector3 _restingRotation{0.0f};  // its pose then, Euler degrees
};

}  // namespace lh
