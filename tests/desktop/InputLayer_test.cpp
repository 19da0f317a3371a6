// Checks player inputs named by path reach the element they name only while it takes input, say why
// when they don't, and are all seen with the frame they came before.
#include "frontend/input/InputLayer.h"

#include <gtest/gtest.h>

#include "game/ui/UIManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

class InputLayerTest : public GameplaySession {};

TEST_F(InputLayerTest, InputsByPathReachOnlyElementsThatTakeThem) {
    InputLayer inputs(*_session);
    At("HUD/SettingsPanel")->SetActive(true);
    At("HUD/LevelFlow/TakeOver")->SetActive(false);
    UIManager::i->ActionButtonSate(false, [] {});
    struct Case {
        PlayerInput input;
        InputStatus status;
    };
    const Case cases[] = {
        {input::Slide{"HUD/SettingsPanel/Sensitivity", 2.0f}, InputStatus::Applied},
        {input::SetToggle{"HUD/SettingsPanel/Vibration", false}, InputStatus::Applied},
        {input::SetToggle{"HUD/SettingsPanel/Vibration", false}, InputStatus::Applied},  // already off
        {input::EnterText{"HUD/LevelFlow/TakeOver/CafeName", "Byte Corner", true}, InputStatus::Refused},
        {input::Press{"HUD/ActionButton"}, InputStatus::Refused},
        {input::Press{"HUD/NoSuchButton"}, InputStatus::Missing},
        {input::Slide{"HUD/SettingsPanel", 1.0f}, InputStatus::Missing},  // there, but no slider
        {input::Trigger{SharedButton::Door}, InputStatus::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.input));
        const InputOutcome outcome = inputs.Apply(c.input);
        EXPECT_EQ(outcome.status, c.status) << outcome.why;
        EXPECT_EQ(outcome.why.empty(), c.status == InputStatus::Applied);
    }
    EXPECT_FLOAT_EQ(At("HUD/SettingsPanel/Sensitivity")->GetComponent<Slider>()->value, 2.0f);
    EXPECT_FALSE(At("HUD/SettingsPanel/Vibration")->GetComponent<Toggle>()->isOn);
}

TEST_F(InputLayerTest, TheSharedButtonByKeyOrByPathIsOneButtonAndEveryInputIsSeenWithItsFrame) {
    InputLayer inputs(*_session);
    std::vector<std::pair<std::int64_t, std::string>> seen;
    inputs.SetObserver(
        [&](std::int64_t frame, const PlayerInput& input) { seen.emplace_back(frame, Describe(input)); });
    int ran = 0;
    UIManager::i->ActionButtonSate(true, [&ran] { ++ran; });
    const std::int64_t first = GetWorld().GetTime().frameCount;
    EXPECT_TRUE(inputs.Apply(input::Trigger{SharedButton::Action}).Applied());
    _session->Step();
    UIManager::i->ActionButtonSate(true, [&ran] { ++ran; });  // each showing carries one callback
    EXPECT_TRUE(inputs.Apply(input::Press{"HUD/ActionButton"}).Applied());
    EXPECT_FALSE(inputs.Apply(input::Press{"HUD/Gone"}).Applied());
    EXPECT_EQ(ran, 2);
    const std::vector<std::pair<std::int64_t, std::string>> expected{
        {first, "trigger action"}, {first + 1, "press HUD/ActionButton"}, {first + 1, "press HUD/Gone"}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace lh
