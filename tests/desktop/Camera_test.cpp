// Checks the orbit camera against what the HUD relies on: projection, zoom limits, the floor and
// showcase shots.
#include "frontend/desktop/Camera.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

Camera MakeCamera() {
    Camera camera;
    camera.SetViewport(1280.0f, 720.0f);
    camera.SetTarget({3.0f, 1.0f, -2.0f});
    camera.SetOrbit(0.7f, 0.5f, 10.0f);
    return camera;
}

TEST(Camera, OrbitTargetSitsInTheMiddleOfTheScreen) {
    const Camera camera = MakeCamera();
    const auto screen = camera.WorldToScreen(camera.Target());
    ASSERT_TRUE(screen.has_value());
    EXPECT_NEAR(screen->x, 640.0f, 0.5f);
    EXPECT_NEAR(screen->y, 360.0f, 0.5f);
}

TEST(Camera, ScreenPositionsStartAtTheTopLeft) {
    const Camera camera = MakeCamera();
    const auto centre = camera.WorldToScreen(camera.Target());
    const auto above = camera.WorldToScreen(camera.Target() + glm::vec3{0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(centre && above);
    EXPECT_LT(above->y, centre->y - 10.0f);
}

TEST(Camera, PointsBehindTheEyeHaveNoScreenPosition) {
    const Camera camera = MakeCamera();
    const glm::vec3 behind = camera.Position() + (camera.Position() - camera.Target());
    EXPECT_FALSE(camera.WorldToScreen(behind).has_value());
}

TEST(Camera, ScreenToWorldUndoesWorldToScreen) {
    const Camera camera = MakeCamera();
    const glm::vec3 point{4.5f, 0.2f, -1.0f};
    const auto screen = camera.WorldToScreen(point);
    ASSERT_TRUE(screen.has_value());
    const glm::vec3 back = camera.ScreenToWorld(*screen, glm::distance(camera.Position(), point));
    EXPECT_NEAR(glm::distance(back, point), 0.0f, 1e-3f);
}

TEST(Camera, ZoomStopsAtItsLimits) {
    Camera camera = MakeCamera();
    camera.SetZoomLimits(4.0f, 20.0f);
    camera.Zoom(100.0f);
    EXPECT_FLOAT_EQ(camera.Distance(), 4.0f);
    camera.Zoom(-100.0f);
    EXPECT_FLOAT_EQ(camera.Distance(), 20.0f);
}

TEST(Camera, EyeStaysAboveTheFloorWhateverThePlayerDoes) {
    Camera camera = MakeCamera();
    camera.SetGround(0.0f, 0.3f);
    camera.SetPitchLimits(-1.2f, 1.4f);
    for (float targetHeight : {0.0f, 0.5f, 1.7f}) {
        camera.SetTarget({0.0f, targetHeight, 0.0f});
        for (float zoom : {-30.0f, 0.0f, 30.0f}) {
            camera.Zoom(zoom);
            camera.Orbit(0.0f, -5000.0f);
            EXPECT_GE(camera.Position().y, 0.3f - 1e-4f) << "target " << targetHeight << " zoom " << zoom;
            // Turning back up works at once: the floor doesn't leave a dead zone in the drag.
            const float before = camera.Position().y;
            camera.Orbit(0.0f, 20.0f);
            EXPECT_GT(camera.Position().y, before);
        }
    }
}

TEST(Camera, ShowcaseHoldsItsShotAndGivesTheOrbitBack) {
    Camera camera = MakeCamera();
    const glm::vec3 orbitEye = camera.Position();
    camera.ShowcaseFrom({-6.0f, 4.0f, 8.0f}, {0.0f, 1.0f, 0.0f});
    camera.Orbit(300.0f, 200.0f);
    camera.Zoom(5.0f);
    EXPECT_EQ(camera.Position(), glm::vec3(-6.0f, 4.0f, 8.0f));
    const auto lookAt = camera.WorldToScreen({0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(lookAt.has_value());
    EXPECT_NEAR(lookAt->x, 640.0f, 0.5f);
    EXPECT_NEAR(lookAt->y, 360.0f, 0.5f);

    camera.ResumeOrbit();
    EXPECT_NEAR(glm::distance(camera.Position(), orbitEye), 0.0f, 1e-4f);
}

TEST(Camera, ShowcaseLookingStraightDownStillHasAView) {
    Camera camera = MakeCamera();
    camera.ShowcaseFrom({0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    const auto floor = camera.WorldToScreen({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(floor.has_value());
    EXPECT_NEAR(floor->x, 640.0f, 0.5f);
    EXPECT_NEAR(floor->y, 360.0f, 0.5f);
}

}  // namespace
}  // namespace lh
