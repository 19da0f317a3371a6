// A customer's visit on a real navigation mesh: walking to the seat, playing, paying or timing out,
// running off and being caught, and walking back to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/cafe/InternetCafeManager.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/customers/RestrictedEntery.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCSlot.h"
#include "platform/anim/Animator.h"
#include "platform/core/Cues.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Marker.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// Charged for one visit. It is given to the station as text, while the cash checks use it as a
// number.
constexpr int kPrice = 300;

// A 40 x 40 m floor with the manager at its south end and one complete station, PC1, 15 m north of it.
class VisitTest : public GameTest {
  protected:
    // The save is filled before the world is built, so the station finds its six parts and the
    // ledger its 1000 when they start. The station is opened last, once the navigation mesh is
    // ready and a frame has passed.
    void SetUp() override {
        OpenFreshSave("lanhouse_visit_");
        for (std::string_view kind : {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                      GameKeys::Key_cpu, GameKeys::Key_mouse, GameKeys::Key_keyborad})
            store->SetInt(std::string(kind) + "PC1", 0);
        store->SetInt(GameKeys::Key_Cash, 1000);
        NewWorld();
        world->AddService<PhysicsWorld>();
        cues = &world->AddService<Cues>();
        auto& nav = world->AddService<NavigationService>();
        Build();
        nav.OnSceneLoaded(*world, world->CurrentScene());
        world->Step(kFrame);
        station->MakeItAvalible(true, std::to_string(kPrice));
    }
    void Build() {
        world->BeginLoadBatch();
        SceneObject* floor = world->CreateObject("Floor");
        floor->SetPosition({0, -0.05f, 0});
        floor->AddComponent<NavSurface>()->size = Vector3(40, 0.1f, 40);
        SceneObject* managers = world->CreateObject("Managers");
        cash = managers->AddComponent<CashManager>();
        managers->AddComponent<TaskManager>();
        managers->AddComponent<InternetCafeManager>();
        level = managers->AddComponent<LevelManager>();
        level->_taskText =
            world->CreateObject("Line", world->CreateObject("TaskBanner"))->AddComponent<Text>();
        SceneObject* managerObject = world->CreateObject("Customers");
        managerObject->SetPosition({0, 0, -10});
        manager = managerObject->AddComponent<AIManager>();
        SceneObject* templates = world->CreateObject("Templates");
        // The parent is switched off so that the template customer never takes part itself; the
        // manager sends out others made from it.
        templates->SetActive(false);
        SceneObject* body = world->CreateObject("Customer", templates);
        auto* customer = body->AddComponent<AIController>();
        body->AddComponent<NavMeshAgent>()->radius = 0.3f;
        body->AddComponent<Animator>();
        body->AddComponent<CapsuleCollider>()->isTrigger = true;
        // Kinematic while the customer walks, so the agent alone moves it. A runner that is caught
        // has this switched off and falls.
        body->AddComponent<Rigidbody>()->isKinematic = true;
        body->AddComponent<Marker>()->SetEnabled(false);  // the runner's, shown while it runs
        SceneObject* payment = world->CreateObject("Payment", body);
        payment->AddComponent<SphereCollider>()->isTrigger = true;
        // Off until the customer waits at the stand, and off again once it has paid, so there is
        // nothing to collect from before or after.
        payment->SetActive(false);
        customer->_moneyCollectionTrigger = payment;
        SceneObject* bar = world->CreateObject("WaitingBar", body);
        bar->SetActive(false);
        // The fill's x scale shows the share of patience left. Its parent is the bar that is shown
        // and hidden, which is why tests look at Parent().
        customer->_fill = world->CreateObject("Fill", bar);
        manager->_aiPrefab.emplace_back(customer);

        // Named like the ending of the part keys stored in SetUp, so that those parts belong to
        // this station.
        SceneObject* holder = world->CreateObject("PC1");
        holder->SetPosition({0, 0, 5});
        world->CreateObject("SpawnPoint", holder);
        station = world->CreateObject("Slot", holder)->AddComponent<PCSlot>();
        station->_aiSittingRefence = world->CreateObject("Seat", &station->GameObject());
        SceneObject* stand = world->CreateObject("Stand", &station->GameObject());
        // Relative to the slot, which sits at (0, 0, 5), so a customer waits to pay at (-1.2, 0,
        // 5.8).
        stand->SetLocalPosition({-1.2f, 0, 0.8f});
        stand->SetLocalEulerAngles({0, 90, 0});
        station->_standingRefence = stand;
        station->isLeft = true;
        stationMarker = world->CreateObject("Spot", &station->GameObject())->AddComponent<Marker>();
        world->CreateObject("Player")->SetTag("Player");
        world->EndLoadBatch();
    }

    // Sends one customer (the draw fixed at `draw` meanwhile) and closes the door behind it.
    AIController* SendOne(int draw = 1) {
        // The draw is not released here, so it still holds when the customer stands up. With 1 it
        // waits and pays, with 0 it runs off; a test that wants a runner forces 0 after seating
        // it.
        world->GetRandom().Force(draw);
        // The door is open for a single frame, which lets in one customer. Left open it could send
        // more, and the front entry would no longer be sure to be the one just sent.
        manager->isDoorOpen = true;
        world->Step(kFrame);
        manager->isDoorOpen = false;
        return manager->_cafeData.empty() ? nullptr : manager->_cafeData.front().ai.Get();
    }
    // Steps until the condition holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tried before each step, so one that already holds costs no time, and
        // once more after the last step.
        for (int k = 0; k < static_cast<int>(seconds / kFrame); ++k) {
            if (done()) return true;
            world->Step(kFrame);
        }
        return done();
    }
    static bool Flag(const AIController& c, const char* field) {
        // Reads the field by name through the type's field table. std::get throws if the field
        // holds something other than a bool, so a changed field type fails the test.
        return std::get<bool>(c.GetType().FindField(field)->get(c));
    }
    static float Number(const AIController& c, const char* field) {
        return std::get<float>(c.GetType().FindField(field)->get(c));
    }
    // A customer counts as pooled when it is in the manager's _aiSpawned list. That is checked
    // apart from being inactive, since a body could be hidden without being given back.
    bool Pooled(const AIController* c) const {
        for (const Ref<AIController>& r : manager->_aiSpawned) {
            if (r.Get() == c) return true;
        }
        return false;
    }
    // Seats a customer and plays until the moment it stands up (the draw for that set beforehand).
    AIController* SeatedCustomer() {
        // Returns as soon as _inPc turns true, so the 30 s of play still lie ahead and a test can
        // set the stand-up draw or close the station first.
        AIController* c = SendOne();
        // An ASSERT cannot be used in a function that returns a value, and a test that went on
        // without a seated customer would read through a null pointer. Stopping the program is
        // what is left.
        if (c == nullptr || !RunUntil([c] { return c->_inPc; }, 20.0)) std::abort();
        return c;
    }

    AIManager* manager = nullptr;
    CashManager* cash = nullptr;
    LevelManager* level = nullptr;
    PCSlot* station = nullptr;
    Marker* stationMarker = nullptr;
    Cues* cues = nullptr;

    // True while the task banner is up with this line.
    bool BannerReads(std::string_view line) const {
        // The text stays in place when the banner is hidden, so the words alone do not show that
        // the line is still up.
        const Text& text = Got(level->_taskText);
        return text.GameObject().ActiveInHierarchy() && text.text == line;
    }
};

TEST_F(VisitTest, PayingVisitPlaysThirtySecondsWaitsAtTheStandAndPaysThePriceOnce) {
    AIController* c = SeatedCustomer();
    EXPECT_TRUE(Got(c->_animator).GetBool("Chair"));
    // Taken at the moment of sitting down, so the walk to the station is not part of the 30 s
    // measured below.
    const double seatedAt = world->GetTime().time;
    ASSERT_TRUE(RunUntil([c] { return c->_waitingToCollectReward; }, 31.0));
    EXPECT_NEAR(world->GetTime().time - seatedAt, 30.0, 0.1);
    EXPECT_FALSE(Got(c->_animator).GetBool("Chair"));
    EXPECT_TRUE(Got(c->_animator).GetBool("WaitToPay"));
    EXPECT_EQ(Got(level->_taskText).text, "Collect Cash From Customer");
    EXPECT_TRUE(Got(c->_fill).Parent()->ActiveSelf());
    EXPECT_TRUE(Got(c->_moneyCollectionTrigger).ActiveSelf());
    EXPECT_NEAR(glm::distance(c->GameObject().Position(), Got(station->_standingRefence).Position()), 0.0f,
                0.05f);
    EXPECT_FALSE(station->_avalible) << "a customer waiting to pay still holds its station";
    // The visit is counted as served when the play time ends, before any money is taken.
    EXPECT_EQ(store->GetInt("task5", 0), 1);

    Run(8.0);
    // Patience lasts 20 s. After 8 s there are 12 left, so the fill stands at 12 / 20 = 0.6.
    EXPECT_NEAR(Got(c->_fill).LocalScale().x, 12.0f / 20.0f, 0.01f);
    c->CollectMoneyFromCustomer(false);
    // Paid within the call, into the running total and the save alike, so nothing is lost if the
    // game closes right after.
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
    EXPECT_EQ(store->GetInt(GameKeys::Key_Cash, 0), 1000 + kPrice);
    EXPECT_FALSE(BannerReads(LevelManager::kHintCollect)) << "nobody waits to pay any more";
    EXPECT_FALSE(Got(c->_fill).Parent()->ActiveSelf());
    EXPECT_FALSE(Got(c->_moneyCollectionTrigger).ActiveSelf());
    EXPECT_FALSE(Got(c->_animator).GetBool("WaitToPay"));
    EXPECT_TRUE(station->_avalible);
    c->CollectMoneyFromCustomer(false);  // a second press changes nothing
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);

    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 30.0));
    EXPECT_FALSE(c->GameObject().ActiveSelf());
    // Together with the 8 s already waited this is at least 23 s, past the 20 s of patience. A
    // timer left running after the payment would fire in this time.
    Run(15.0);  // past the original time-out: nothing further
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
    // One entry, not two: the customer went back to the pool once, although payment and time-out
    // could both have sent it home.
    EXPECT_EQ(manager->_aiSpawned.size(), 1U);
}

TEST_F(VisitTest, SeatedCustomerIsKeptOnItsSeatFacingTheStationsSide) {
    AIController* c = SeatedCustomer();
    Run(1.0);
    SceneObject& body = c->GameObject();
    // While seated, newPos is the spot on the seat and no longer a walking goal.
    EXPECT_LT(glm::distance(body.Position(), c->newPos), 1e-4f);
    const Vector3 facing = body.Forward();
    EXPECT_NEAR(std::abs(facing.x), 1.0f, 1e-4f) << "faces along the row, toward the station's side";
    // Shoved and turned while it sits: put back on the next frame, and left alone after that.
    body.SetPosition(c->newPos + Vector3(0.5f, 0.0f, 0.3f));
    // Quaternion takes w first, so this is no rotation at all, with the body facing +z instead of
    // along the row.
    body.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    world->Step(kFrame);
    EXPECT_LT(glm::distance(body.Position(), c->newPos), 1e-4f);
    EXPECT_LT(glm::distance(body.Forward(), facing), 1e-4f);
    // The stamp changes when the transform is written, so an equal stamp a second later shows that
    // a customer already in place is not written again every frame.
    const std::uint64_t settled = body.TransformStamp();
    Run(1.0);
    EXPECT_EQ(body.TransformStamp(), settled);
}

TEST_F(VisitTest, UnpaidCustomerLeavesWhenItsPatienceRunsOut) {
    AIController* c = SeatedCustomer();
    ASSERT_TRUE(RunUntil([c] { return c->_waitingToCollectReward; }, 31.0));
    // The runs stop just before and just after the 20 s: still waiting at 19.9 s, gone by 20.1 s.
    Run(19.9);
    EXPECT_TRUE(c->_waitingToCollectReward);
    Run(0.2);
    EXPECT_FALSE(c->_waitingToCollectReward);
    EXPECT_FALSE(Got(c->_animator).GetBool("WaitToPay"));
    EXPECT_FALSE(Got(c->_fill).Parent()->ActiveSelf());
    // Giving up frees the station as paying does, otherwise one unpaid visit would block it for
    // good.
    EXPECT_TRUE(station->_avalible);
    EXPECT_EQ(cash->_currentCash, 1000);
    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 30.0));
}

TEST_F(VisitTest, RunnerFreesTheStationAtOnceAndPaysOnlyWhenCaught) {
    AIController* c = SeatedCustomer();
    // Forced only after seating, because SendOne has set the draw to 1.
    world->GetRandom().Force(0);  // the stand-up draw: run off
    ASSERT_TRUE(RunUntil([c] { return c->_canTakeDamageFromPlayer; }, 31.0));
    EXPECT_EQ(Got(level->_taskText).text, "Sneaky Customer Is Running Away Without Paying Catch Him");
    EXPECT_TRUE(Got(c->_animator).GetBool("Sneak"));
    EXPECT_TRUE(station->_avalible);
    // A runner is taken off the manager's list of visits at once, so the station can be given to
    // the next customer while it is still running.
    EXPECT_TRUE(manager->_cafeData.empty());
    Run(1.0);
    // The hit collects the price straight away, and it also ends the state that allows hits, which
    // is why the second one below pays nothing.
    c->OnTakenDamageByPlayer();
    EXPECT_FALSE(BannerReads(LevelManager::kHintRunner)) << "the runner was caught";
    EXPECT_TRUE(log.CapturedContains("Damage Taken By Player"));
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
    EXPECT_TRUE(Got(c->_animator).GetBool("Fall"));
    auto* agent = c->GetComponent<NavMeshAgent>();
    auto* body = c->GetComponent<Rigidbody>();
    ASSERT_TRUE(agent != nullptr && body != nullptr);
    // The agent has to be off while the body falls. Still enabled, it would go on steering a body
    // that physics is now meant to move.
    EXPECT_FALSE(agent->IsEnabled());
    EXPECT_FALSE(body->isKinematic);
    c->OnTakenDamageByPlayer();  // a second hit adds nothing
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
    // The fallen runner lies there for about 5 s: still in the world at 4.9 s, pooled by 5.1 s.
    Run(4.9);
    EXPECT_TRUE(c->GameObject().ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(c->GameObject().ActiveSelf());
    EXPECT_TRUE(Pooled(c));
}

TEST_F(VisitTest, RunnerThatGotAwayTakesNoHitOnItsNextVisit) {
    AIController* c = SeatedCustomer();
    world->GetRandom().Force(0);
    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 60.0));
    // Getting home does not clear the flag, so the customer lies in the pool still marked as a
    // runner. Clearing it is the job of the next visit's start.
    EXPECT_TRUE(c->_canTakeDamageFromPlayer) << "it ran home unhit";
    // The pool hands out the same body again, which is what makes this a test of leftover state.
    // SendOne also sets the draw back to 1.
    ASSERT_EQ(SendOne(), c);
    EXPECT_FALSE(c->_canTakeDamageFromPlayer);
    // Without the reset this hit would pay 300 and knock down a customer who is only walking in.
    c->OnTakenDamageByPlayer();
    EXPECT_EQ(cash->_currentCash, 1000);
    EXPECT_TRUE(c->GameObject().ActiveSelf());
}

TEST_F(VisitTest, StationClosedUnderASeatedCustomerGetsOnePaymentForTheVisit) {
    AIController* c = SeatedCustomer();
    Run(25.0);
    // Closed 25 s into the play. The stand-up happens within the call, so the next check needs no
    // step, and the timer for the remaining 5 s is still running.
    station->MakeItAvalible(false, "0");  // the customer stands up at once
    EXPECT_TRUE(c->_waitingToCollectReward);
    Run(1.0);
    c->CollectMoneyFromCustomer(false);
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
    // Still on its way home when its 30 s of play end: no second stand-up, but a served customer.
    Run(4.5);
    // By now 25 + 1 + 4.5 = 30.5 s have passed since it sat down, so the play timer has just run
    // out while the customer is walking home.
    EXPECT_TRUE(c->_wasInChair);
    EXPECT_FALSE(c->_waitingToCollectReward) << "the cut-short play must not stand it up a second time";
    EXPECT_EQ(store->GetInt("task5", 0), 1);
    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 30.0));
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
}

// The play timer may outlast the visit. When it runs out for a customer that is already pooled, it
// must not count the visit as served.
TEST_F(VisitTest, CustomerBackInThePoolBeforeItsPlayTimeEndsIsNotCountedServed) {
    AIController* c = SeatedCustomer();
    world->GetRandom().Force(0);  // runs off at once when the station closes
    station->MakeItAvalible(false, "0");
    // The limit of 25 s lies below the 30 s of play, so the customer is surely home before the
    // timer ends. The run after it then carries on past that end.
    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 25.0));
    Run(30.0);
    EXPECT_EQ(store->GetInt("task5", 0), 0);
    EXPECT_EQ(cash->_currentCash, 1000);
}

TEST_F(VisitTest, ClosingTheStationUnderAWaitingCustomerKeepsItsOneTimeOut) {
    AIController* c = SeatedCustomer();
    ASSERT_TRUE(RunUntil([c] { return c->_waitingToCollectReward; }, 31.0));
    Run(5.0);
    // The customer is already up and waiting, so closing the station must not stand it up again,
    // which would start a second time-out beside the first.
    station->MakeItAvalible(false, "0");
    // 20 s less the 5 already waited leaves 15. A restarted wait would read 20 here.
    EXPECT_NEAR(Number(*c, "timeRemaing"), 15.0f, 0.05f) << "its patience goes on, not restarted";
    // 5 + 15.1 = 20.1 s in all, just past the one time-out.
    Run(15.1);
    EXPECT_FALSE(c->_waitingToCollectReward);
    ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 30.0));
    station->MakeItAvalible(true, "300");
    ASSERT_EQ(SendOne(), c);
    // The same body is now on a new visit and still walking to the seat. The station counts as
    // taken from the moment the customer is sent, not only once it sits down.
    Run(10.0);  // a second time-out from the last visit would end this one now
    EXPECT_TRUE(Flag(*c, "_isGoingiForChair"));
    EXPECT_FALSE(station->_avalible);
}

TEST_F(VisitTest, CustomerPaysThePriceTheStationHadWhenItWasSent) {
    AIController* c = SeatedCustomer();
    // The price goes up to 900 during the visit, but the customer keeps the 300 it was sent with.
    station->MakeItAvalible(true, "900");
    ASSERT_TRUE(RunUntil([c] { return c->_waitingToCollectReward; }, 31.0));
    c->CollectMoneyFromCustomer(false);
    EXPECT_EQ(cash->_currentCash, 1000 + kPrice);
}

TEST_F(VisitTest, LeavingCustomerTurnedAwayFromARestrictedAreaStillHeadsHome) {
    struct Case {
        const char* what;
        bool marked;  // the area carries its RestrictedEntery
    };
    // The marked area comes first on purpose: the captured log is not cleared between rounds, so a
    // message from the unmarked one would still be there and fail the check for the marked one.
    for (const Case c : {Case{"marked area", true}, Case{"area missing its marker", false}}) {
        AIController* customer = SeatedCustomer();
        // An area across the way home, entered only after the customer has stood up.
        SceneObject* area = world->CreateObject("Office");
        area->SetTag("Restricted");
        // Placed over the seat but switched off, so it cannot disturb the customer while it plays.
        // Switched on after the stand-up, it is entered on the spot.
        area->SetPosition(customer->GameObject().Position());
        area->SetActive(false);
        auto* box = area->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(3, 2, 3);
        if (c.marked) area->AddComponent<RestrictedEntery>()->_safePoint = world->CreateObject("Outside");
        world->GetRandom().Force(0);
        ASSERT_TRUE(RunUntil([customer] { return customer->_wasInChair; }, 31.0)) << c.what;
        // Once the customer has left the chair, newPos holds its way home. The area must leave it
        // unchanged, or the customer would never reach the pool.
        const Vector3 home = customer->newPos;
        area->SetActive(true);
        Run(0.1);
        EXPECT_EQ(customer->newPos, home) << c.what;
        EXPECT_EQ(log.CapturedContains("has no RestrictedEntery"), !c.marked) << c.what;
        EXPECT_TRUE(RunUntil([this, customer] { return Pooled(customer); }, 30.0)) << c.what;
        world->Destroy(area);
        // The station is opened again at the usual price, so the next round starts from the same
        // state and its customer has a seat.
        station->MakeItAvalible(true, std::to_string(kPrice));
    }
}

TEST_F(VisitTest, StationsMarkerFollowsItsStateAndARunnerIsSingledOut) {
    // The marker's text is compared only after a frame has passed, since that is when it catches
    // up with the station's state.
    Run(kFrame);
    EXPECT_EQ(stationMarker->text, "Open  300");
    AIController* c = SeatedCustomer();
    Run(kFrame);
    EXPECT_EQ(stationMarker->text, "In use  300");
    auto* runnerMarker = c->GetComponent<Marker>();
    ASSERT_NE(runnerMarker, nullptr);
    EXPECT_FALSE(runnerMarker->IsEnabled()) << "a customer at play is no runner";
    world->GetRandom().Force(0);  // the stand-up draw: run off
    ASSERT_TRUE(RunUntil([c] { return c->_canTakeDamageFromPlayer; }, 31.0));
    Run(kFrame);
    EXPECT_TRUE(runnerMarker->IsEnabled());
    EXPECT_EQ(stationMarker->text, "Open  300") << "the runner freed its station";
    c->OnTakenDamageByPlayer();
    EXPECT_FALSE(runnerMarker->IsEnabled()) << "caught";

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* says;
    };
    // The rows build on one another: nothing is undone between them. Fire comes before a missing
    // part, so selling the chair still reads "On fire!", and only when the fire is out does "Needs
    // parts" appear. That in turn comes before "Ready to open", as the station is still closed.
    const Case cases[] = {
        {"a new price", [this] { station->MakeItAvalible(true, "450"); }, "Open  450"},
        {"closed", [this] { station->MakeItAvalible(false, "450"); }, "Ready to open"},
        {"on fire", [this] { station->SetPcOnFire(); }, "On fire!"},
        {"a part sold", [this] { station->_checkChair = false; }, "On fire!"},
        {"fire out, a part short", [this] { station->isPcOnFire = false; }, "Needs parts"},
    };
    for (const Case& k : cases) {
        k.act();
        Run(kFrame);
        EXPECT_EQ(stationMarker->text, k.says) << k.what;
    }
}

TEST_F(VisitTest, CoinsFlyFromWhoeverTookThePayment) {
    SceneObject* robotObject = world->CreateObject("Robot");
    auto* robot = robotObject->AddComponent<CashCollectingRobot>();
    // Bought before any payment, so that it can stand as the collector in the second round.
    robot->isPurhcased = true;
    for (const bool byRobot : {false, true}) {
        AIController* c = SeatedCustomer();
        ASSERT_TRUE(RunUntil([c] { return c->_waitingToCollectReward; }, 31.0));
        // Throws away cues left from the visit so far, so the next drain sees only what the
        // payment adds.
        cues->Drain([](const Cue&) {});
        c->CollectMoneyFromCustomer(byRobot);
        const SceneObject* from = nullptr;
        int amount = 0;
        cues->Drain([&](const Cue& cue) {
            // Other kinds of cue may be queued by the same payment, so only the coins are looked
            // at.
            if (cue.kind != CueKind::Coins) return;
            from = cue.at.Get();
            amount = cue.amount;
        });
        // The coins start at the collector, the robot's object or the player, and not at the
        // customer who pays.
        EXPECT_EQ(from, byRobot ? robotObject : world->FindWithTag("Player")) << byRobot;
        EXPECT_EQ(amount, kPrice);
        // Waits until the customer is back in the pool, so the second round does not start with
        // the first visit still under way.
        ASSERT_TRUE(RunUntil([this, c] { return Pooled(c); }, 30.0));
    }
}

}  // namespace
}  // namespace lh
