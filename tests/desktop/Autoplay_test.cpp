// Checks the autoplay bot acts on what the screen shows: low health on the bar sends it to the
// restaurant for food, paid through the food menu's button; a townsperson's puzzle is played on its
// panel to the errand's reward; an errand it cannot do is given up rather than tried for ever; a call
// from the cafe in view cuts a trip short; the fight club is visited once and its fight won.
#include "frontend/input/Autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/input/InputLayer.h"
#include "game/customers/AIController.h"
#include "game/progress/TaskManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

class AutoplayTest : public GameplaySession {};

// A session for the bot's longer plays: the cash it starts with, the log kept, and helpers to play and
// to count the log's lines.
class AutoplaySession : public GameplaySession {
  protected:
    // Sets the cash counter and starts keeping the log; the ledger, or null.
    CashManager* StartWith(int cash) {
        CashManager* ledger = CashManager::i.Get();
        if (ledger != nullptr) ledger->AddCash(cash - ledger->_currentCash, false);
        _session->GetLog().SetCapture(true);
        return ledger;
    }
    // Plays up to the given game seconds, or until the condition holds.
    template <typename Until>
    void Play(Autoplay& bot, double seconds, Until until) {
        for (int frame = 0; frame < seconds * 60 && !until(); ++frame) {
            bot.Tick();
            _session->Step();
        }
    }
    // How many kept log lines contain the text.
    int CountLines(const std::string& text) {
        const auto& lines = _session->GetLog().Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.text.find(text) != std::string::npos;
        }));
    }
};

// A cafe that runs itself, loaded afresh: every place has a station (closed, as every station is when
// the game loads), the robot is bought, the town's errands are done. The bot opens the stations and
// the door, then, with the rookie's fee and some to spare, fights once at the club and wins.
class AutoplayFightTest : public AutoplaySession {
  protected:
    void BeforeGameplay(SaveStore& store) override {
        for (int k = 1; k <= 8; ++k) {
            for (std::string_view kind : {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu, GameKeys::Key_mouse, GameKeys::Key_keyborad})
                store.SetInt(std::string(kind) + "PC" + std::to_string(k), 0);
        }
        store.SetInt(std::string(GameKeys::Key_Robot), 1);
        for (const char* person : {"Maya", "Tomas", "Ben"}) store.SetInt(person, 1);
    }
};

TEST_F(AutoplayFightTest, TheBotReopensItsStationsThenFightsTheRookieOnceAndWins) {
    CashManager* ledger = StartWith(4000);  // the fee, a respawn and a station's parts
    ASSERT_NE(ledger, nullptr);
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 3);
    Play(bot, 300.0, [&] { return ledger->Earned(CashKind::Prize) != 0; });
    EXPECT_EQ(CountLines("autoplay: Cafe/PC"), 8) << "every closed station opened at its price";
    EXPECT_EQ(ledger->Spent(CashKind::Fee), 2000);
    EXPECT_EQ(ledger->Earned(CashKind::Prize), 4000);
    // Back at the cafe the fight club is not visited again.
    Play(bot, 120.0, [] { return false; });
    EXPECT_EQ(CountLines("autoplay: off to the fight club"), 1);
    EXPECT_EQ(ledger->Spent(CashKind::Fee), 2000);
}

// An opponent who knocks the bot out: it pays to come back, and the cafe, loaded afresh with the door
// shut and every station closed, is opened again.
TEST_F(AutoplayFightTest, KnockedOutTheBotPaysToComeBackAndOpensTheCafeAgain) {
    ASSERT_NE(StartWith(4000), nullptr);
    SceneObject* rookie = At("FightClub/Opponents/Rookie");
    ASSERT_NE(rookie, nullptr);
    rookie->GetComponent<MeleeAI>()->attackDamage = 200.0f;
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 3);
    Play(bot, 300.0, [&] { return CountLines("autoplay: respawn") > 0; });
    ASSERT_EQ(CountLines("autoplay: respawn"), 1) << "the bot was not knocked out, or did not come back";
    Play(bot, 240.0, [&] { return CountLines("autoplay: Cafe/PC") == 16; });
    EXPECT_EQ(CountLines("autoplay: Cafe/PC"), 16) << "the stations were not all opened again";
    EXPECT_EQ(CountLines("autoplay: open the door to go in"), 2);
    EXPECT_EQ(CountLines("autoplay: off to the fight club"), 1);
}

// The town's errands: the townsperson (the save key) and the task reward row each one earns.
struct Errand {
    const char* person;
    int taskIndex;
};
constexpr Errand kErrands[] = {{"Maya", 6}, {"Tomas", 7}, {"Ben", 8}};
void PrintTo(const Errand& errand, std::ostream* out) {
    *out << errand.person;
}
std::string PersonOf(const ::testing::TestParamInfo<Errand>& info) {
    return info.param.person;
}

// A free-play save in which every errand but one is done, so the one left is the bot's only errand.
class AutoplayErrandTest : public AutoplaySession, public ::testing::WithParamInterface<Errand> {
  protected:
    void BeforeGameplay(SaveStore& store) override {
        for (const Errand& errand : kErrands) {
            if (std::string(errand.person) != GetParam().person) store.SetInt(errand.person, 1);
        }
    }
};

// The puzzle errands: the bot goes to the townsperson, takes the request, plays the puzzle that comes up
// through its buttons, hands it in, and claims the reward from the task panel.
TEST_P(AutoplayErrandTest, APuzzleErrandIsPlayedThroughItsPanelToTheClaimedReward) {
    const Errand errand = GetParam();
    CashManager* ledger = StartWith(0);  // nothing to build or buy: the errand is all it does
    ASSERT_NE(ledger, nullptr);
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 3);
    SaveStore& store = _session->Store();
    const std::string claimed = TaskManager::ClaimedKey(errand.taskIndex);
    Play(bot, 360.0, [&] { return store.GetInt(claimed, 0) == 1; });
    EXPECT_EQ(store.GetInt(errand.person, 0), 1) << "the errand was not done";
    EXPECT_EQ(store.GetInt(claimed, 0), 1) << "its reward was not claimed";
    EXPECT_EQ(CountLines("errand of " + std::string(errand.person) + " done"), 1);
    EXPECT_GT(ledger->Earned(CashKind::Reward), 0);
    // Played from what the panel showed: not a single wrong press on the way.
    EXPECT_EQ(CountLines("Wrong Input"), 0);
    EXPECT_EQ(CountLines("autoplay: retry"), 0);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, AutoplayErrandTest, ::testing::Values(kErrands[1], kErrands[2]), PersonOf);

class AutoplayMemoryTest : public AutoplayErrandTest {};

// A bot that looked away while the memory sequence played has nothing to repeat: it guesses, and after
// a miss retries and watches the new sequence, and so still gets the errand done.
TEST_P(AutoplayMemoryTest, AMemorySequenceMissedIsGuessedRetriedAndStillSolved) {
    ASSERT_NE(StartWith(0), nullptr);
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 3);
    SceneObject* puzzle = At("Town/Puzzles/Memory");
    ASSERT_NE(puzzle, nullptr);
    Play(bot, 120.0, [&] { return puzzle->ActiveInHierarchy(); });
    ASSERT_TRUE(puzzle->ActiveInHierarchy()) << "the puzzle did not come up";
    for (int frame = 0; frame < 9 * 60; ++frame) _session->Step();  // the 3 s start and the sequence
    Play(bot, 120.0, [&] { return _session->Store().GetInt("Tomas", 0) == 1; });
    EXPECT_EQ(_session->Store().GetInt("Tomas", 0), 1);
    EXPECT_GE(CountLines("autoplay: retry the memory puzzle"), 1);
    EXPECT_GE(CountLines("autoplay: guess the rest of the sequence"), 1);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, AutoplayMemoryTest, ::testing::Values(kErrands[1]), PersonOf);

class AutoplayTripTest : public AutoplayErrandTest {};

// On its way to a townsperson the bot glances around: a customer's "Collect cash" sign in view brings it
// back at once; one behind the camera, which the player can't see, does not cut the trip short.
TEST_P(AutoplayTripTest, ACashSignInViewCutsAnErrandTripShortAndOneOutOfViewDoesNot) {
    struct Case {
        const char* where;
        float ahead;  // m along the view from the camera
        bool cutShort;
    };
    for (const Case& c : {Case{"in view", 6.0f, true}, Case{"behind the camera", -6.0f, false}}) {
        SCOPED_TRACE(c.where);
        TearDown();
        SetUp();
        ASSERT_NE(StartWith(0), nullptr);
        InputLayer inputs(*_session);
        Autoplay bot(*_session, inputs, 3);
        Play(bot, 60.0, [&] { return bot.Doing() == "go on an errand"; });
        ASSERT_EQ(bot.Doing(), "go on an errand");
        Play(bot, 1.0, [] { return false; });  // under way
        ASSERT_EQ(bot.Doing(), "go on an errand");
        // A customer waiting to pay, standing still where the camera looks (or behind it).
        const auto* camera = GetWorld().FindObjectOfType<ThirdPersonCamera>();
        ASSERT_NE(camera, nullptr);
        Vector3 forward = camera->LookPoint() - camera->CameraPosition();
        forward.y = 0.0f;
        forward = glm::normalize(forward);
        SceneObject* customer = GetWorld().Instantiate(*At("CustomerTemplates/CustomerA"));
        customer->GetComponent<AIController>()->SetEnabled(false);
        customer->SetActive(true);
        customer->GetComponent<NavMeshAgent>()->Warp(camera->CameraPosition() * Vector3(1, 0, 1) +
                                                     forward * c.ahead);
        customer->Find("Payment")->SetActive(true);
        Play(bot, 2.0, [&] { return bot.Doing() != "go on an errand"; });
        EXPECT_EQ(CountLines("the cafe needs the bot") == 1, c.cutShort);
        EXPECT_EQ(bot.Doing() == "go on an errand", !c.cutShort) << bot.Doing();
    }
}

INSTANTIATE_TEST_SUITE_P(Errand, AutoplayTripTest, ::testing::Values(kErrands[1]), PersonOf);

class AutoplayLostThingTest : public AutoplayErrandTest {};

// A thing the bot can't reach (here, up in the air): after a few tries it gives the errand up, leaves
// the thing where it is and doesn't go back to that townsperson again.
TEST_P(AutoplayLostThingTest, AnErrandThatCannotBeDoneIsGivenUpAfterAFewTries) {
    ASSERT_NE(StartWith(0), nullptr);
    SceneObject* plushie = At("Town/Items/Plushie");
    ASSERT_NE(plushie, nullptr);
    plushie->SetPosition(plushie->Position() + Vector3(0.0f, 30.0f, 0.0f));
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 3);
    Play(bot, 400.0, [] { return false; });
    EXPECT_EQ(CountLines("autoplay: Maya's request taken"), 1);
    EXPECT_EQ(CountLines("autoplay: gave up on Maya's errand"), 1);
    EXPECT_EQ(CountLines("autoplay: find an errand's item: "), 3);  // each try broke off, then no more
    EXPECT_EQ(_session->Store().GetInt("Maya", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Unreachable, AutoplayLostThingTest, ::testing::Values(kErrands[0]), PersonOf);

TEST_F(AutoplayTest, LowHealthOnTheBarSendsTheBotForFoodAndFullHealthDoesNot) {
    CashManager* ledger = CashManager::i.Get();
    ASSERT_NE(ledger, nullptr);
    ledger->AddCash(1000 - ledger->_currentCash, false);  // food, but no station's worth
    auto* player = GetWorld().FindWithTag("Player")->GetComponent<ThirdPersonController>();
    ASSERT_NE(player, nullptr);
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 1);
    auto play = [&](double seconds) {
        for (int frame = 0; frame < seconds * 60 && ledger->Spent(CashKind::Food) == 0; ++frame) {
            bot.Tick();
            _session->Step();
        }
    };
    play(10.0);
    EXPECT_EQ(ledger->Spent(CashKind::Food), 0);  // full bars: no meal
    player->currentHealth = 20.0f;
    play(40.0);
    EXPECT_EQ(ledger->Spent(CashKind::Food), 300);  // the fries
    play(5.0);
    EXPECT_GT(player->currentHealth, 20.0f);
}

// With cash for one wider room and a prop or two, the bot buys at the tablet only what the counter
// covers, so the low-balance shop never comes up; put up by anything else, it is closed.
TEST_F(AutoplayTest, TheTabletBuysOnlyWhatTheCounterCoversAndTheLowBalanceShopIsClosed) {
    CashManager* ledger = CashManager::i.Get();
    ASSERT_NE(ledger, nullptr);
    constexpr int kCash = 3000 + 1350 + 100;  // one section and the bot's margin for a station
    ledger->AddCash(kCash - ledger->_currentCash, false);
    // Nothing else to spend on: the robot taken and no empty place for a station.
    At("RobotOffer")->SetActive(false);
    for (int k = 1; k <= 8; ++k) At("Cafe/PC" + std::to_string(k) + "/Slot/Stand")->SetActive(false);
    SceneObject* lowBalance = At("HUD/ShopPanel");
    ASSERT_NE(lowBalance, nullptr);
    InputLayer inputs(*_session);
    Autoplay bot(*_session, inputs, 1);
    bool lowBalanceShown = false;
    bool atTablet = false;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        bot.Tick();
        _session->Step();
        lowBalanceShown |= lowBalance->ActiveInHierarchy();
        atTablet |= bot.Doing() == "enlarge or decorate the cafe";
        if (atTablet && bot.Doing().empty()) break;
    }
    ASSERT_TRUE(atTablet) << "the bot never went to the tablet";
    EXPECT_FALSE(lowBalanceShown) << "a purchase found too little cash";
    EXPECT_GE(ledger->Spent(CashKind::Decoration), 3000);
    EXPECT_LE(ledger->Spent(CashKind::Decoration), kCash);

    UIManager::i->ShowLowBallance();
    for (int frame = 0; frame < 3 * 60 && lowBalance->ActiveInHierarchy(); ++frame) {
        bot.Tick();
        _session->Step();
    }
    EXPECT_FALSE(lowBalance->ActiveInHierarchy()) << "the low-balance shop was left up";
}

}  // namespace
}  // namespace lh
