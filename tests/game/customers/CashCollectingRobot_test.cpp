// The cash robot: buying it, queueing waiting customers only once bought, turning to the next when the
// player pays its target, dropping customers who stopped waiting without collecting from the next in
// their place, and taking its resting pose.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/customers/CashCollectingRobot.h"
#include "game/state/CashManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// A robot without a navigation agent (the test moves it by hand), its offer and panel, the ledger,
// the hub's shop panel, and payment triggers standing where customers wait.
class RobotTest : public GameTest {
  protected:
    // The world is not built here: Load has to store the cash and the purchase first, and table
    // tests call it once per case.
    void SetUp() override { OpenFreshSave("lanhouse_robot_"); }
    // A storedRobot of -1 means that no purchase key is written at all, which differs from storing
    // 0. Calling Load again replaces the world, so pointers from the previous scene are set anew
    // here.
    void Load(int cash, int storedRobot = -1) {
        store->SetInt("CashNew", cash);
        if (storedRobot != -1) store->SetInt("Key_Robot", storedRobot);
        NewWorld();
        world->BeginLoadBatch();
        ledger = world->CreateObject("Ledger")->AddComponent<CashManager>();
        SceneObject* hud = world->CreateObject("HUD");
        hub = hud->AddComponent<UIManager>();
        shopPanel = world->CreateObject("ShopPanel", hud);
        shopPanel->SetActive(false);
        hub->_shopPanel = shopPanel;
        offer = world->CreateObject("RobotOffer");
        // The panel is a child of the offer but has its own active flag. ActiveSelf reads that
        // flag alone, so the tests can tell a closed panel from one merely hidden with its parent.
        panel = world->CreateObject("Panel", offer);
        SceneObject* robotObject = world->CreateObject("Robot");
        robotObject->SetPosition(kRest);
        robot = robotObject->AddComponent<CashCollectingRobot>();
        robot->_trigger = offer;
        first = Waiting("First", {-8, 0, 3});
        // The two customers are 4 m apart, so a robot standing half a metre from the first is
        // still 3.5 m from the second.
        second = Waiting("Second", {-8, 0, 7});
        world->EndLoadBatch();
        Run(kFrame);
    }
    SceneObject* Waiting(const char* name, const Vector3& where) {
        // What gets queued is the trigger, not the customer. It sits at its parent's origin, so
        // moving the parent places it, and switching it off leaves the customer object active.
        SceneObject* trigger = world->CreateObject("Payment", world->CreateObject(name));
        trigger->Parent()->SetPosition(where);
        return trigger;
    }
    bool Flag(const char* name) const {
        return std::get<bool>(robot->GetType().FindField(name)->get(*robot));
    }
    // The robot is put in place directly, and the frame after it lets the robot notice its new
    // distance to the target or to its resting place.
    void MoveRobot(const Vector3& where) {
        robot->GameObject().SetPosition(where);
        Run(kFrame);
    }

    const Vector3 kRest{3.5f, 0, 3};
    CashManager* ledger = nullptr;
    UIManager* hub = nullptr;
    SceneObject* shopPanel = nullptr;
    SceneObject* offer = nullptr;
    SceneObject* panel = nullptr;
    CashCollectingRobot* robot = nullptr;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
};

TEST_F(RobotTest, BuyingTakesExactly4000OrOpensTheShop) {
    struct Case {
        const char* what;
        int cash;
        bool bought;
        int cashAfter;
    };
    // The two cases lie on either side of the price: 4000 leaves 0, while 3999 buys nothing and
    // must stay whole.
    const Case cases[] = {
        {"exactly enough", 4000, true, 0},
        {"one short", 3999, false, 3999},
    };
    for (const Case& c : cases) {
        // A new save for each case keeps the purchase stored by the first from making the robot
        // already owned in the second.
        OpenFreshSave("lanhouse_robot_");
        Load(c.cash);
        EXPECT_FALSE(robot->isPurhcased) << c.what;
        EXPECT_TRUE(offer->ActiveSelf()) << c.what;
        robot->CollectCashFrom(first);
        EXPECT_TRUE(robot->_positiontoGo.empty())
            << c.what << ": nobody is queued before the robot is bought";

        robot->PurchaseRobot(panel);
        EXPECT_EQ(ledger->_currentCash, c.cashAfter) << c.what;
        EXPECT_EQ(robot->isPurhcased, c.bought) << c.what;
        // The default of -1 shows that a refused purchase stores no value, not even 0.
        EXPECT_EQ(store->GetInt("Key_Robot", -1), c.bought ? 1 : -1) << c.what;
        EXPECT_EQ(offer->ActiveSelf(), !c.bought) << c.what;
        EXPECT_EQ(panel->ActiveSelf(), !c.bought) << c.what;
        EXPECT_EQ(shopPanel->ActiveSelf(), !c.bought) << c.what;
        // The same call that was ignored before the purchase now fills the queue, but only where
        // the robot was bought.
        robot->CollectCashFrom(first);
        EXPECT_EQ(robot->_positiontoGo.size(), c.bought ? 1U : 0U) << c.what;
    }
}

TEST_F(RobotTest, AStoredPurchaseIsReadWhenTheRobotStarts) {
    struct Case {
        int stored;
        bool bought;
        bool offerShown;
    };
    // Any other stored value changes nothing: the offer stays as the scene has it.
    const Case cases[] = {{1, true, false}, {0, false, true}, {-1, false, true}, {7, false, true}};
    for (const Case& c : cases) {
        OpenFreshSave("lanhouse_robot_");
        Load(0, c.stored);
        EXPECT_EQ(robot->isPurhcased, c.bought) << c.stored;
        EXPECT_EQ(offer->ActiveSelf(), c.offerShown) << c.stored;
    }
}

TEST_F(RobotTest, ThePlayerPayingTheTargetTurnsTheRobotToTheNext) {
    Load(0, 1);
    robot->CollectCashFrom(first);
    robot->CollectCashFrom(second);
    // Queueing alone does not set a target here; the robot gets one during a frame, so one has to
    // run before the flag is read.
    Run(kFrame);
    EXPECT_TRUE(Flag("haveTarget"));
    // Paying the second leaves the robot on its way to the first.
    robot->CashCollectedFrom(second);
    EXPECT_TRUE(Flag("haveTarget"));
    // The second customer is queued again behind the first, so that paying the first leaves
    // exactly one entry to turn to.
    robot->CollectCashFrom(second);
    robot->CashCollectedFrom(first);
    // The target is dropped within the call itself, while the next one is taken up in the
    // following frame.
    EXPECT_FALSE(Flag("haveTarget"));
    ASSERT_EQ(robot->_positiontoGo.size(), 1U);
    EXPECT_EQ(robot->_positiontoGo[0].Get(), second);
    Run(kFrame);
    EXPECT_TRUE(Flag("haveTarget"));
}

TEST_F(RobotTest, AtACustomerItCollectsAfterHalfASecondAndDrivesOnASecondLater) {
    Load(0, 1);
    robot->CollectCashFrom(first);
    robot->CollectCashFrom(second);
    // This is 0.5 m from the first customer, near enough to count as reached and to start the
    // delayed collection.
    MoveRobot({-8, 0, 3.5f});
    EXPECT_TRUE(Flag("hasReached"));
    EXPECT_TRUE(robot->IsInvoking("CollectingMoney"));
    // Time since arrival: at 0.45 s both are still queued, and at 0.55 s the first has been
    // collected. At 1.45 s the robot still stands there, and at 1.6 s it has left, which fits a
    // collection at 0.5 s and a departure 1 s later.
    Run(0.45);
    EXPECT_EQ(robot->_positiontoGo.size(), 2U);
    Run(0.1);
    ASSERT_EQ(robot->_positiontoGo.size(), 1U);
    EXPECT_EQ(robot->_positiontoGo[0].Get(), second);
    Run(0.9);
    EXPECT_TRUE(Flag("hasReached"));
    Run(0.15);
    EXPECT_TRUE(Flag("haveTarget")) << "sent on to the second";
    EXPECT_FALSE(Flag("hasReached"));
}

TEST_F(RobotTest, ACustomerWhoStoppedWaitingLeavesTheQueue) {
    Load(0, 1);
    robot->CollectCashFrom(first);
    robot->CollectCashFrom(second);
    Run(kFrame);
    first->SetActive(false);  // gave up waiting: the payment trigger goes down
    // One frame is enough both to drop the inactive trigger and to take the next target.
    Run(kFrame);
    ASSERT_EQ(robot->_positiontoGo.size(), 1U);
    EXPECT_EQ(robot->_positiontoGo[0].Get(), second);
    EXPECT_TRUE(Flag("haveTarget")) << "already sent to the next one";
}

TEST_F(RobotTest, ACustomerWhoStopsWaitingDuringThePauseIsNotReplacedByTheNext) {
    struct Case {
        const char* what;
        bool paidByPlayer;  // else its patience ran out: the trigger goes down
    };
    for (const Case c : {Case{"timed out", false}, Case{"paid by the player", true}}) {
        // Load writes both keys again with the same values, so these cases need no fresh save
        // between them.
        Load(0, 1);
        robot->CollectCashFrom(first);
        robot->CollectCashFrom(second);
        MoveRobot({-8, 0, 3.5f});
        ASSERT_TRUE(Flag("hasReached")) << c.what;
        // This falls inside the half-second pause, with the collection scheduled but not yet made.
        Run(0.2);
        if (c.paidByPlayer)
            robot->CashCollectedFrom(first);
        else
            first->SetActive(false);
        // At 0.7 s the scheduled collection is past due. Had it simply taken whoever is now at the
        // front, the second customer would be gone from the queue.
        Run(0.5);
        // The second customer, 4 m off, is still waiting for the robot to come.
        ASSERT_EQ(robot->_positiontoGo.size(), 1U) << c.what;
        EXPECT_EQ(robot->_positiontoGo[0].Get(), second) << c.what;
        // At 1.7 s the pause after the collection time is over too, so the robot must be driving
        // again.
        Run(1.0);
        EXPECT_TRUE(Flag("haveTarget")) << c.what << ": on its way to the second";
        EXPECT_FALSE(Flag("hasReached")) << c.what;
    }
}

TEST_F(RobotTest, WithNobodyWaitingItRestsInItsPoseWithinReach) {
    Load(0, 1);
    EXPECT_TRUE(Flag("isResting")) << "it starts at its resting place";
    robot->CollectCashFrom(first);
    // This spot is 8 m from the first customer and 3.5 m from the resting place, so the robot is
    // within reach of neither.
    MoveRobot({0, 0, 3});
    EXPECT_FALSE(Flag("isResting"));
    // The robot is turned away from its pose, otherwise the zero angle at the end would hold
    // without any reset.
    robot->GameObject().SetRotation(EulerDegrees(Vector3(0, 30, 0)));
    robot->CashCollectedFrom(first);
    MoveRobot({0, 0, 3});
    EXPECT_FALSE(Flag("isResting")) << "still 3.5 m away";
    // Stopping 1 m short is near enough to rest; the robot need not stand on the exact spot.
    MoveRobot({kRest.x - 1.0f, 0, kRest.z});
    EXPECT_TRUE(Flag("isResting"));
    EXPECT_NEAR(robot->GameObject().EulerAngles().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace lh
