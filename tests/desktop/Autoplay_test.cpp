// Checks the autoplay bot acts on what the screen shows: low health on the bar sends it to the
// restaurant for food, paid through the food menu's button.
#include "frontend/input/Autoplay.h"

#include <gtest/gtest.h>

#include "frontend/input/InputLayer.h"
#include "game/state/CashManager.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

class AutoplayTest : public GameplaySession {};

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

}  // namespace
}  // namespace lh
