// The cash ledger: folding the former key into the balance, adding and spending, and the coin burst.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/state/CashManager.h"
#include "game/state/CoinAnimator.h"
#include "game/state/GameKeys.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// A world with a fresh save store and a gameplay scene holding a ledger with its counter and the hub.
class LedgerTest : public GameTest {
  protected:
    void SetUp() override { Fresh(); }
    // Starts over with an empty save; each table case gets its own file.
    void Fresh() {
        // The world is left alone here: LoadLedger must follow, so that a ledger reads the new
        // save.
        OpenFreshSave("lanhouse_ledger_");
        log.ClearCaptured();
    }
    // Loads the scene, in a new world each time (a scene start); `coins` adds a coin burst.
    CashManager* LoadLedger(std::optional<int> coins = std::nullopt, bool newWorld = true) {
        // Passing false for newWorld loads a second scene beside the one already running, which is
        // how two ledgers come to meet. The check for a missing world lets a first call pass false
        // too. Tweens is added only together with a new world, so a kept world doesn't get it
        // twice.
        if (newWorld || !world) {
            NewWorld();
            world->AddService<Tweens>();
        }
        world->BeginLoadBatch();
        SceneObject* hud = world->CreateObject("HUD");
        auto* ui = hud->AddComponent<UIManager>();
        SceneObject* panel = world->CreateObject("Acknowledge", hud);
        // The panel starts hidden, so a test that finds it active knows AddCash asked for it.
        panel->SetActive(false);
        ui->_acknowledge = panel;
        ui->_acknowledgeText = panel->AddComponent<Text>();
        auto* ledger = hud->AddComponent<CashManager>();
        ledger->_cashUI = world->CreateObject("Cash", hud)->AddComponent<Text>();
        // Without a coin count the ledger keeps no animator, so the tests that pass none also
        // cover adding cash with no burst to fly.
        if (coins) ledger->_cashanimator = AddCoinBurst(*hud, *coins);
        world->EndLoadBatch();
        // One frame runs before the ledger is handed out, so callers see the balance after its
        // start-up work, with the former key already folded in.
        world->Step(kFrame);
        return ledger;
    }
    CoinAnimator* AddCoinBurst(SceneObject& hud, int coins) {
        SceneObject* coinTemplate = world->CreateObject("CoinTemplate", &hud);
        coinTemplate->SetActive(false);
        SceneObject* to = world->CreateObject("To", &hud);
        to->SetPosition({0, 10, 0});
        auto* burst = world->CreateObject("Coins", &hud)->AddComponent<CoinAnimator>();
        burst->startpos = world->CreateObject("From", &hud);
        burst->targetPosition = to;
        // The private fields are scene-set: set them the way the loader does.
        struct Template : FieldContext {
            SceneObject* target = nullptr;
            // Answers every path with the same object, so the path text given for the prefab below
            // doesn't decide what is found. The target therefore has to be set before that field
            // is.
            Object* Resolve(std::string_view, const TypeInfo*) override { return target; }
        } ctx;
        ctx.target = coinTemplate;
        const TypeInfo& type = CoinAnimator::StaticType();
        type.FindField("maxCoins")->set(*burst, coins, ctx);
        type.FindField("minAnimDuration")->set(*burst, 0.5, ctx);
        // Flights last between 0.5 and 1 second; the burst test waits according to this upper
        // bound, so raise its wait if you raise this.
        type.FindField("maxAnimDuration")->set(*burst, 1.0, ctx);
        type.FindField("animatedCoinPrefab")->set(*burst, "HUD/CoinTemplate", ctx);
        return burst;
    }
};

TEST_F(LedgerTest, FormerCashKeyIsFoldedInOnceAndNeverAgain) {
    struct Case {
        std::optional<int> cashOld, cashNew;
        int expected;
    };
    // An absent key and a stored zero are separate inputs, hence the optionals. With 250 under the
    // former key and 100 under the present one, the balance must come to 350.
    const Case cases[] = {
        {250, std::nullopt, 250},        {250, 100, 350}, {std::nullopt, 100, 100},
        {std::nullopt, std::nullopt, 0}, {0, -40, -40},  // a balance spent below zero stays as saved
    };
    for (const Case& c : cases) {
        // Emptied once per case but not per start: both starts below have to share one save.
        Fresh();
        if (c.cashOld) store->SetInt(GameKeys::Key_CashOld, *c.cashOld);
        if (c.cashNew) store->SetInt(GameKeys::Key_Cash, *c.cashNew);
        // The second start shows that the folding doesn't repeat. In the 250 and 100 case the
        // first start saves 350; if the former key still held its 250, the second would reach 600.
        for (int start = 0; start < 2; ++start) {
            CashManager* ledger = LoadLedger();
            EXPECT_EQ(ledger->_currentCash, c.expected) << "start " << start;
            // The default of -1 tells a missing key from a stored zero, so both keys must have
            // been written even in the case where the save began with neither.
            EXPECT_EQ(store->GetInt(GameKeys::Key_Cash, -1), c.expected) << "start " << start;
            EXPECT_EQ(store->GetInt(GameKeys::Key_CashOld, -1), 0) << "start " << start;
            EXPECT_EQ(ledger->_cashUI->text, std::to_string(c.expected));
        }
    }
}

TEST_F(LedgerTest, FoldingThatWouldOverflowStopsAtTheLimitWithAnErrorLine) {
    // INT_MAX - 5 is 2147483642, and adding 100 would pass the limit by 95. The balance must stop
    // at INT_MAX instead of wrapping to a negative number, and the error line must give the former
    // key's stored text with its amount.
    store->SetInt(GameKeys::Key_CashOld, INT_MAX - 5);
    store->SetInt(GameKeys::Key_Cash, 100);
    CashManager* ledger = LoadLedger();
    EXPECT_EQ(ledger->_currentCash, INT_MAX);
    EXPECT_TRUE(log.CapturedContains("\"Cash\" = 2147483642"));
}

TEST_F(LedgerTest, AddCashShowsSavesAndAcknowledgesOnlyWhenAsked) {
    struct Case {
        int start, amount;
        bool acknowledge;
        int expected;
    };
    // The last two rows pass the int range from either end: 10 below INT_MAX plus 500 stays at
    // INT_MAX, and 10 above INT_MIN minus 500 stays at INT_MIN. The row with amount zero shows
    // that the acknowledgement follows the flag, not the size of the change.
    const Case cases[] = {
        {1200, 500, false, 1700},
        {1200, -400, false, 800},
        {1200, 0, true, 1200},
        {100, -400, false, -300},  // no lower bound: callers ask first
        {INT_MAX - 10, 500, false, INT_MAX},
        {INT_MIN + 10, -500, false, INT_MIN},
    };
    for (const Case& c : cases) {
        Fresh();
        store->SetInt(GameKeys::Key_Cash, c.start);
        CashManager* ledger = LoadLedger();
        ledger->AddCash(c.amount, c.acknowledge);
        EXPECT_EQ(ledger->_currentCash, c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(store->GetInt(GameKeys::Key_Cash, 0), c.expected);
        EXPECT_EQ(ledger->_cashUI->text, std::to_string(c.expected));
        // LoadLedger returns only the ledger, so the hub of the newest scene is reached through
        // its static handle.
        UIManager* ui = UIManager::i.Get();
        ASSERT_NE(ui, nullptr);
        SceneObject* panel = ui->_acknowledge.Get();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ActiveSelf(), c.acknowledge);
        if (c.acknowledge) {
            // The panel shows the amount added, not the balance: in the one acknowledged row it
            // reads 0 while the balance is 1200.
            EXPECT_EQ(ui->_acknowledgeText->text, std::to_string(c.amount));
        }
    }
}

TEST_F(LedgerTest, PurchaseIsAllowedWhenTheBalanceEqualsThePrice) {
    store->SetInt(GameKeys::Key_Cash, 4000);
    CashManager* ledger = LoadLedger();
    // At 4000 the price equals the balance and must pass; 4001 is the first price that must not.
    // The check alone spends nothing, so the second question meets the same balance.
    EXPECT_TRUE(ledger->CanMakePurchase(4000));
    EXPECT_FALSE(ledger->CanMakePurchase(4001));
}

TEST_F(LedgerTest, EarningsAndSpendingAreTalliedByKindWithUnclassifiedOnesAsOther) {
    store->SetInt(GameKeys::Key_Cash, 100);
    CashManager* ledger = LoadLedger();
    ledger->AddCash(350, false, CashKind::Customer);
    ledger->AddCash(200, false, CashKind::Customer);
    ledger->AddCash(-400, false, CashKind::Parts);
    ledger->AddCash(75, false, CashKind::Parts);  // a refund earns under the same kind
    // No kind is given here, so this spending must land under Other.
    ledger->AddCash(-30, false);
    ledger->AddCash(0, false, CashKind::Reward);
    // 100 + 350 + 200 - 400 + 75 - 30 = 295. Earnings and spending are kept as two separate
    // positive tallies, so the refund of 75 leaves the 400 spent on parts untouched.
    EXPECT_EQ(ledger->_currentCash, 295);
    EXPECT_EQ(ledger->Earned(CashKind::Customer), 550);
    EXPECT_EQ(ledger->Spent(CashKind::Customer), 0);
    EXPECT_EQ(ledger->Spent(CashKind::Parts), 400);
    EXPECT_EQ(ledger->Earned(CashKind::Parts), 75);
    EXPECT_EQ(ledger->Spent(CashKind::Other), 30);
    EXPECT_EQ(ledger->Earned(CashKind::Reward), 0);
    EXPECT_EQ(CashKindName(CashKind::Customer), "customers");
    EXPECT_EQ(CashKindName(CashKind::Prize), "prizes");
}

TEST_F(LedgerTest, NewerLedgerReplacesTheOlder) {
    CashManager* first = LoadLedger();
    // Taken while the first ledger is alive: the raw pointer can't be tested once its object is
    // gone, but the reference then reads as empty.
    Ref<CashManager> firstRef(first);
    CashManager* second = LoadLedger(std::nullopt, false);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(CashManager::i.Get(), second);
}

TEST_F(LedgerTest, CoinBurstFliesAtMostThirtyRestingCoinsAndReusesThemOnlyAfterLanding) {
    struct Case {
        int maxCoins, made, firstBurst, secondBurstWhileFlying, afterLanding;
    };
    // With 50 coins the first burst takes 30 and leaves 20, so the second, fired while those fly,
    // can take just 20. Once all have landed a burst takes 30 again. With 10 coins the second
    // burst finds none at rest.
    const Case cases[] = {
        {10, 10, 10, 0, 10},
        {50, 50, 30, 20, 30},
        {0, 0, 0, 0, 0},
        // A scene asking for a hundred million coins gets what a burst can use, not a hung start.
        {100'000'000, CoinAnimator::kMaxCoins, 30, 30, 30},
    };
    for (const Case& c : cases) {
        Fresh();
        CashManager* ledger = LoadLedger(c.maxCoins);
        CoinAnimator* burst = ledger->_cashanimator.Get();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->CoinsAtRest(), c.made);
        // A burst is measured as the drop in resting coins across one AddCash call, so the count
        // is read again before the second call.
        int rest = burst->CoinsAtRest();
        ledger->AddCash(50, false);
        EXPECT_EQ(rest - burst->CoinsAtRest(), c.firstBurst) << "maxCoins " << c.maxCoins;
        rest = burst->CoinsAtRest();
        ledger->AddCash(50, false);
        EXPECT_EQ(rest - burst->CoinsAtRest(), c.secondBurstWhileFlying) << "maxCoins " << c.maxCoins;
        // After the wait all coins must be back at rest, including those of the second burst; a
        // coin lost in flight would show as a lower count.
        Run(1.1);  // the longest flight is 1 s
        EXPECT_EQ(burst->CoinsAtRest(), c.made);
        ledger->AddCash(-50, false);  // spending flies nothing
        EXPECT_EQ(burst->CoinsAtRest(), c.made);
        ledger->AddCash(50, false);
        EXPECT_EQ(c.made - burst->CoinsAtRest(), c.afterLanding);
    }
}

}  // namespace
}  // namespace lh
