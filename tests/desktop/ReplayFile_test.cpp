// Recordings: every kind of event written and read back as it was, and the start's rows.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/input/ReplayFile.h"

namespace lh {
namespace {

TEST(ReplayFileTest, EveryEventKindReadsBackAsWritten) {
    const std::vector<std::variant<PlayerInput, DeviceEvent>> events{
        PlayerInput(input::Move{Vector2(0.1f, -1.0f / 3.0f)}),
        PlayerInput(input::Trigger{SharedButton::Door}),
        PlayerInput(input::Hold{HeldAction::Attack, true}),
        PlayerInput(input::Controller{ControllerInput::Spray, ControllerPress::Off}),
        PlayerInput(input::WalkTo{Vector3(-7.7f, 0.0f, 3.25f)}),
        PlayerInput(input::Press{"HUD/Shop Panel/Buy \"now\""}),
        PlayerInput(input::SetToggle{"HUD/Settings/Vibration", true}),
        PlayerInput(input::Slide{"HUD/Settings/Sound", 2.5f}),
        PlayerInput(input::EnterText{"HUD/Tablet/Name", "Joe's \\ cafe\nline two\ttab", false}),
        PlayerInput(input::Pointer{PointerPhase::Down, Vector2(640.5f, 12.0f)}),
        PlayerInput(
            input::ElementPointer{"FuseBox/Board/WireR", PointerEventKind::EndDrag, Vector2(3.0f, 4.0f)}),
        DeviceEvent{DeviceEvent::Kind::Network, false},
        DeviceEvent{DeviceEvent::Kind::Focus, true},
        DeviceEvent{DeviceEvent::Kind::AdClosed, true},
    };
    std::string text =
        "lanhouse-replay 1\nseed 18446744073709551615\nclock 1798170300.123456\nnetwork offline\n"
        "viewport 800 500\nscene \"GamePlay\"\npref \"CashNew\" int -5\npref \"Sens\" float 0.3\n"
        "pref \"CafeName\" string \"a \\\"b\\\"\"\nstart\n";
    for (std::size_t k = 0; k < events.size(); ++k)
        text += std::to_string(10 + k) + " " + ReplayEventText(events[k]) + "\n";
    text += "end 40\n";

    std::istringstream in(text);
    std::string error;
    const std::optional<Replay> replay = Replay::Read(in, error);
    ASSERT_TRUE(replay.has_value()) << error << "\n" << text;
    EXPECT_EQ(replay->seed, 18446744073709551615ULL);
    EXPECT_EQ(replay->wallClock, 1798170300.123456);
    EXPECT_FALSE(replay->online);
    EXPECT_EQ(replay->viewportWidth, 800.0f);
    EXPECT_EQ(replay->scene, "GamePlay");
    ASSERT_EQ(replay->prefs.size(), 3u);
    EXPECT_EQ(replay->prefs[0].intValue, -5);
    EXPECT_EQ(replay->prefs[1].floatValue, 0.3f);
    EXPECT_EQ(replay->prefs[2].stringValue, "a \"b\"");
    EXPECT_EQ(replay->endFrame, 40);
    ASSERT_EQ(replay->events.size(), events.size());
    for (std::size_t k = 0; k < events.size(); ++k) {
        SCOPED_TRACE(ReplayEventText(events[k]));
        EXPECT_EQ(replay->events[k].frame, static_cast<std::int64_t>(10 + k));
        // Written again, the read event is the same text: the same kind, names and exact numbers.
        EXPECT_EQ(ReplayEventText(replay->events[k].what), ReplayEventText(events[k]));
    }
    const auto& typed = std::get<input::EnterText>(std::get<PlayerInput>(replay->events[8].what));
    EXPECT_EQ(typed.text, "Joe's \\ cafe\nline two\ttab");
    EXPECT_FALSE(typed.submit);
    const auto& moved = std::get<input::Move>(std::get<PlayerInput>(replay->events[0].what));
    EXPECT_EQ(moved.worldXZ.y, -1.0f / 3.0f);
}

TEST(ReplayFileTest, RefusesWhatCannotBePlayedNamingTheLine) {
    const std::string head = "lanhouse-replay 1\nseed 1\nclock 0\nscene \"GamePlay\"\nstart\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::vector<Case> cases{
        {"empty", "", "empty file"},
        {"another file", "PNG\n", "line 1: not a recording"},
        {"no start", "lanhouse-replay 1\nseed 1\n", "line 3: cut short: no start line"},
        {"start before the seed", "lanhouse-replay 1\nstart\n", "line 2: the start comes before"},
        {"frames going back", head + "9 trigger door\n3 trigger door\nend 10\n",
         "line 7: frame 3 comes after frame 9"},
        {"a word too many", head + "3 trigger door now\nend 10\n", "line 6: `trigger` takes 1 word, not 2"},
        {"not a number", head + "3 move 1 x\nend 10\n", "line 6: not a number: x"},
        {"end before the events", head + "30 trigger door\nend 10\n", "line 7: the end comes before"},
        {"after the end", head + "end 10\n3 trigger door\n", "line 7: text after the end line"},
        {"bad escape", head + "3 press \"a\\qb\"\nend 10\n", "line 6: unknown escape \\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(Replay::Read(in, error).has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lh
