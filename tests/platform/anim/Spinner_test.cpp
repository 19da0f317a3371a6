// Dials: turning about z while enabled, angles kept within 0 to 360.
#include <gtest/gtest.h>

#include "platform/anim/Spinner.h"
#include "platform/core/World.h"

namespace lh {
namespace {

TEST(SpinnerTest, AnglesAreNormalisedIntoZeroTo360) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{0, 0}, {245, 245}, {360, 0}, {365, 5}, {-15, 345}, {725, 5}, {-360, 0}};
    for (const Case& c : cases) EXPECT_NEAR(Spinner::Normalize(c.in), c.out, 1e-3f) << c.in;
    Log log;
    World world(log);
    auto* dial = world.CreateObject("Dial")->AddComponent<Spinner>();
    for (const Case& c : cases) {
        dial->SetAngle(c.in);
        EXPECT_NEAR(dial->Angle(), c.out, 1e-2f) << c.in;
    }
}

TEST(SpinnerTest, TurnsWhileEnabledAndHoldsWhereItWasStopped) {
    Log log;
    World world(log);
    auto* dial = world.CreateObject("Dial")->AddComponent<Spinner>();
    dial->degreesPerSecond = 120.0f;
    for (int k = 0; k < 60; ++k) world.Step(1.0 / 60);
    EXPECT_NEAR(dial->Angle(), 120.0f, 0.5f);
    dial->SetEnabled(false);
    const float held = dial->Angle();
    for (int k = 0; k < 60; ++k) world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(dial->Angle(), held);
    dial->SetEnabled(true);
    for (int k = 0; k < 240; ++k) world.Step(1.0 / 60);
    EXPECT_GE(dial->Angle(), 0.0f);
    EXPECT_LT(dial->Angle(), 360.0f);
}

}  // namespace
}  // namespace lh
