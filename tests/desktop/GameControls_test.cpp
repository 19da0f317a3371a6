// Checks the player's keys reach the game only through buttons that are shown and pressable, and the
// character's stick and held buttons follow the hub's joystick and attack button.
#include "frontend/input/GameControls.h"

#include <gtest/gtest.h>

#include "game/ui/UIManager.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

class GameControlsTest : public GameplaySession {
  protected:
    void SetUp() override {
        GameplaySession::SetUp();
        _controls = std::make_unique<GameControls>(_session->Registry());
        _hub = UIManager::i.Get();
        ASSERT_NE(_hub, nullptr);
    }
    std::unique_ptr<GameControls> _controls;
    UIManager* _hub = nullptr;
};

TEST_F(GameControlsTest, KeysPressSharedButtonsOnlyWhileTheyShow) {
    struct Case {
        SharedButton action;
        const char* object;
        void (*show)(UIManager& hub, bool shown, int& ran);
    };
    const Case cases[] = {
        {SharedButton::Action, "HUD/ActionButton",
         [](UIManager& hub, bool shown, int& ran) { hub.ActionButtonSate(shown, [&ran] { ++ran; }); }},
        {SharedButton::Door, "HUD/DoorButton",
         [](UIManager& hub, bool shown, int& ran) { hub.ShowDoorButton(shown, [&ran] { ++ran; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        int ran = 0;
        c.show(*_hub, false, ran);
        EXPECT_EQ(_controls->ShownButton(GetWorld(), c.action), nullptr);
        EXPECT_FALSE(_controls->Trigger(GetWorld(), c.action));

        c.show(*_hub, true, ran);
        Button* button = At(c.object)->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        button->SetInteractable(false);  // shown but greyed out
        EXPECT_FALSE(_controls->Trigger(GetWorld(), c.action));
        button->SetInteractable(true);
        EXPECT_EQ(_controls->ShownButton(GetWorld(), c.action), button);
        EXPECT_TRUE(_controls->Trigger(GetWorld(), c.action));
        EXPECT_EQ(ran, 1);
        c.show(*_hub, false, ran);
    }
}

TEST_F(GameControlsTest, ShortcutsNameTheShownButtonsWithTheirActions) {
    _hub->ShowDoorButton(true, [] {});
    const auto shortcuts = _controls->Shortcuts(GetWorld());
    // The door just shown, and the pause button that is always there.
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0].first, At("HUD/DoorButton")->GetComponent<Button>());
    EXPECT_EQ(shortcuts[0].second, SharedButton::Door);
    EXPECT_EQ(shortcuts[1].first, At("HUD/LevelFlow/PauseButton")->GetComponent<Button>());
    EXPECT_EQ(shortcuts[1].second, SharedButton::Pause);
}

TEST_F(GameControlsTest, TheCharacterWalksOnlyWhileTheJoystickShows) {
    ThirdPersonController* player = _controls->Controller(GetWorld());
    ASSERT_NE(player, nullptr);
    _controls->SetMove(GetWorld(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(player->MoveInput(), Vector2(1.0f, 0.0f));
    At("HUD/Joystick")->SetActive(false);  // a full-screen menu is up
    _controls->SetMove(GetWorld(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(player->MoveInput(), Vector2(0.0f));
}

TEST_F(GameControlsTest, TheSwingWaitsForItsButtonButTheSprayDoesNot) {
    ThirdPersonController* player = _controls->Controller(GetWorld());
    ASSERT_NE(player, nullptr);
    SceneObject* attackButton = At("HUD/ControllerActionButton");
    ASSERT_NE(attackButton, nullptr);
    attackButton->SetActive(false);
    _controls->SetHeld(GetWorld(), HeldAction::Attack, true);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Attack));
    EXPECT_TRUE(player->IsHeld(ControllerInput::Spray));
    attackButton->SetActive(true);
    _controls->SetHeld(GetWorld(), HeldAction::Attack, true);
    EXPECT_TRUE(player->IsHeld(ControllerInput::Attack));
    _controls->SetHeld(GetWorld(), HeldAction::Attack, false);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Attack));
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
}

}  // namespace
}  // namespace lh
