// One customer: walks to its seat, plays, then waits to pay or runs off, and walks back to the pool.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;
class Animator;
class NavMeshAgent;
class PCSlot;

// A customer on the navigation mesh. The manager sends it to a seat with `Init`; it plays there for
// `workingTime` seconds, then three times in four stands at the station's standing point for
// `totalTimeWaiting` seconds of patience with its payment trigger up, and once in four runs off unpaid
// (a hit from the player then still pays). Back where its visit began it deactivates itself and
// rejoins the manager's pool.
class AIController : public Component {
    LH_COMPONENT(AIController, Component)
  public:
    Ref<AIManager> _manager;                   // the manager that made this customer
    Ref<SceneObject> _moneyCollectionTrigger;  // child with the payment trigger; up only while waiting
    Vector3 newPos{0.0f};                      // the current destination, world space
    Ref<Animator> _animator;                   // parameters "Speed", "Chair", "Sneak", "Fall", "WaitToPay"
    bool _waitingToCollectReward = false;      // standing beside the station, waiting to pay
    bool _isGoingiForChair = false;            // on the way to the seat, or seated
    bool _inPc = false;                        // arrived at the seat
    bool _canTakeDamageFromPlayer = false;     // running off: a hit now pays
    bool _wasInChair = false;                  // on the way back to where the visit began
    Ref<SceneObject> _fill;                    // the waiting bar's fill; its parent is the bar
    Ref<SceneObject> _catchArea;               // shown while running off: where the player's attack applies
    Ref<PCSlot> _station;                      // this visit's station, set by the manager that sent it

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AIController>& t);
    // Runs down patience while waiting, notices arriving at the seat or back home, keeps the seated seated.
    void Update() override;
    // A restricted area turns a leaving customer home.
    void OnTriggerEnter(Collider& other) override;

    // Sends the customer (activating it where it stands) to a seat at `position`; it will pay `reward`,
    // wait at `waitForMoneyPos` and face the station's side `Direaction` (its `isLeft`).
    void Init(Vector3 position, int reward, SceneObject* waitForMoneyPos, bool Direaction);
    // Stands up: waits to pay (three in four) or runs off (one in four).
    void WanderAi();
    // Takes the payment while the customer waits; `fromRobo` when the cash robot collects.
    void CollectMoneyFromCustomer(bool fromRobo);
    // The player's hit: knocks down a customer that runs off and takes its money after all.
    void OnTakenDamageByPlayer();

  private:
    void EndWaitTime();
    void DisableSelf();
    Routine StartTyping();
    void WorkCompleteGoBack();
    void StartWorking();
    void MakePlayerDead();
    // The visit's payment: into the ledger, and counted at its station. Its coins fly from `collector`
    // (the robot), or from the player without one.
    void Pay(SceneObject* collector = nullptr);
    void SetNewPostion(Vector3 position);
    void setNewPos(bool wasInPC, SceneObject* safepoint);
    void SetWaitingBar(bool shown);
    // Sets whether the customer runs off unpaid (a hit then takes the payment) and singles it out.
    void MarkRunner(bool running);
    void SetAnimatorBool(const char* name, bool value);
    // The banner's collect and runner hints give way once no customer waits to pay or runs off.
    void EndSpentHints();

    Ref<NavMeshAgent> agent;
    Vector3 _spawnedPostion{0.0f};      // where this visit began
    Ref<SceneObject> _waitForMoneyPos;  // the station's standing point
    int rewardForPC = 0;                // what this visit pays: the station's price when sent
    float timeRemaing = 0.0f;           // s of patience left while waiting to pay
    float totalTimeWaiting = 20.0f;     // s of patience
    float workingTime = 30.0f;          // s of play at the station
    bool isLeft = false;                // the station's side
    SceneObject* _self = nullptr;       // this customer's own object, cached on first Init
    bool _stoodUp = false;              // this visit's stand-up has happened
    // The seat pose was last put at this destination when the object's transform stamp read so; while
    // both still hold nothing has moved it, and the seated customer is left as it sits.
    Vector3 _posedAt{0.0f};
    std::uint64_t _posedStamp = 0;
    bool _posed = false;
    // Where the animator keeps "Speed", set every frame; looked up again when the animator is another.
    Ref<Animator> _speedAnimator;
    int _speedPlace = -1;
};

}  // namespace lh
