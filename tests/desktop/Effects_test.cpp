// Checks the world effects start where they should, end when they say, and that coins reach the
// counter on screen.
#include "frontend/desktop/Effects.h"

#include <gtest/gtest.h>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Palette.h"

namespace lh {
namespace {

glm::vec3 PositionOf(const DrawInstance& instance) {
    return glm::vec3(instance.model[3]);
}

Camera MakeCamera() {
    Camera camera;
    camera.SetViewport(1280.0f, 720.0f);
    camera.SetTarget({0.0f, 1.0f, 0.0f});
    camera.SetOrbit(0.8f, 0.6f, 12.0f);
    return camera;
}

TEST(Effects, CoinsLeaveTheTillAndLandOnTheCounter) {
    const Camera camera = MakeCamera();
    const glm::vec3 till{2.0f, 1.0f, -1.0f};
    const glm::vec2 counter{1180.0f, 48.0f};
    constexpr int kCoins = 5;

    std::vector<DrawInstance> out;
    ASSERT_TRUE(AddCoinFlight(out, camera, till, counter, 0.0f, kCoins));
    ASSERT_EQ(out.size(), 1u);  // the others haven't left yet
    EXPECT_NEAR(glm::distance(PositionOf(out[0]), till), 0.0f, 1e-4f);

    out.clear();
    ASSERT_TRUE(AddCoinFlight(out, camera, till, counter, CoinFlightSeconds(kCoins) - 1e-4f, kCoins));
    ASSERT_EQ(out.size(), 1u);  // only the last one is still on its way
    const auto landed = camera.WorldToScreen(PositionOf(out[0]));
    ASSERT_TRUE(landed.has_value());
    EXPECT_NEAR(landed->x, counter.x, 2.0f);
    EXPECT_NEAR(landed->y, counter.y, 2.0f);

    out.clear();
    EXPECT_FALSE(AddCoinFlight(out, camera, till, counter, CoinFlightSeconds(kCoins), kCoins));
    EXPECT_TRUE(out.empty());
}

TEST(Effects, BurstStartsAtItsCentreAndEnds) {
    const glm::vec3 centre{-1.0f, 0.5f, 3.0f};
    std::vector<DrawInstance> out;
    ASSERT_TRUE(AddBurst(out, centre, 0.0f, Palette::kBluishGreen));
    ASSERT_FALSE(out.empty());
    for (const DrawInstance& piece : out) EXPECT_NEAR(glm::distance(PositionOf(piece), centre), 0.0f, 1e-5f);

    out.clear();
    EXPECT_FALSE(AddBurst(out, centre, kBurstSeconds, Palette::kBluishGreen));
    EXPECT_TRUE(out.empty());
}

TEST(Effects, FireFlickersWithoutLeavingItsSpot) {
    const glm::vec3 base{4.0f, 0.0f, 4.0f};
    constexpr float kScale = 1.5f;
    std::vector<DrawInstance> now;
    std::vector<DrawInstance> later;
    AddFire(now, base, kScale, 10.0f);
    AddFire(later, base, kScale, 10.05f);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_NE(PositionOf(now[0]), PositionOf(later[0]));
    for (const DrawInstance& flame : now) {
        const glm::vec3 offset = PositionOf(flame) - base;
        EXPECT_GE(offset.y, 0.0f);
        EXPECT_LE(offset.y, 1.2f * kScale);
        EXPECT_LE(glm::length(glm::vec2(offset.x, offset.z)), 0.3f * kScale);
    }
}

}  // namespace
}  // namespace lh
