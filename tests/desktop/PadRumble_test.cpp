// When the pad shakes: hits and earnings with vibration on, nothing else.
#include <gtest/gtest.h>

#include "frontend/desktop/PadRumble.h"

namespace lh {
namespace {

struct RumbleCase {
    const char* name;
    PadRumble::Reading before;
    PadRumble::Reading after;
    bool vibration;
    float low;  // 0 for no pulse
};

class PadRumbleTest : public ::testing::TestWithParam<RumbleCase> {};

TEST_P(PadRumbleTest, PulsesOnlyForWhatThePlayerFeels) {
    const RumbleCase& c = GetParam();
    PadRumble rumble;
    EXPECT_FALSE(rumble.Next(c.before, c.vibration)) << "the first reading has nothing to compare with";
    const auto pulse = rumble.Next(c.after, c.vibration);
    if (c.low == 0.0f) {
        EXPECT_FALSE(pulse);
    } else {
        ASSERT_TRUE(pulse);
        EXPECT_FLOAT_EQ(pulse->low, c.low);
        EXPECT_GT(pulse->milliseconds, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadRumbleTest,
    ::testing::Values(RumbleCase{"Hit", {100, 100.0f}, {100, 75.0f}, true, 0.8f},
                      RumbleCase{"HitOutweighsEarning", {100, 100.0f}, {150, 75.0f}, true, 0.8f},
                      RumbleCase{"Earning", {100, 100.0f}, {150, 100.0f}, true, 0.25f},
                      RumbleCase{"Spending", {4000, 100.0f}, {0, 100.0f}, true, 0.0f},
                      RumbleCase{"HealingOrNothing", {100, 50.0f}, {100, 60.0f}, true, 0.0f},
                      RumbleCase{"VibrationOff", {100, 100.0f}, {150, 75.0f}, false, 0.0f},
                      RumbleCase{"NewSceneWithALedger", {-1, -1.0f}, {500, 100.0f}, true, 0.0f}),
    [](const ::testing::TestParamInfo<RumbleCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lh
