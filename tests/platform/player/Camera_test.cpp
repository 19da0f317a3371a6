// The orbit camera's states, sensitivity and placement.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/player/ThirdPersonCamera.h"

namespace lh {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        target = world.CreateObject("Player");
        target->SetPosition(Vector3(1, 0, 1));
        world.BeginLoadBatch();
        camera = world.CreateObject("Camera")->AddComponent<ThirdPersonCamera>();
        camera->_target = target;
        camera->stateNames = {"Default", "Aim"};
        camera->xMouseSensitivity = {2.0f, 1.0f};
        camera->yMouseSensitivity = {4.0f, 1.0f};
        camera->distance = {4.0f, 1.5f};
        camera->height = {1.5f, 1.7f};
        camera->pitch = 0.0f;
        world.EndLoadBatch();
    }
    Log log;
    World world{log};
    SceneObject* target = nullptr;
    ThirdPersonCamera* camera = nullptr;
};

TEST_F(CameraTest, OrbitScalesByTheCurrentStateAndKeepsPitchInBounds) {
    camera->Orbit(10.0f, -5.0f);
    EXPECT_FLOAT_EQ(camera->yaw, 20.0f);
    EXPECT_FLOAT_EQ(camera->pitch, 20.0f);
    camera->SetSensitivity(1.0f, 1.0f);
    camera->Orbit(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera->yaw, 25.0f);
    ASSERT_TRUE(camera->SetState("Aim"));
    EXPECT_FLOAT_EQ(camera->Current().distance, 1.5f);
    camera->Orbit(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(camera->pitch, camera->maxPitch);
    camera->Orbit(0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(camera->pitch, camera->minPitch);
    EXPECT_FALSE(camera->SetState("Drone"));
    EXPECT_EQ(camera->Current().name, "Aim");
}

TEST_F(CameraTest, SitsBehindTheTargetAndTurnsTheStickWithIt) {
    camera->yaw = 90.0f;  // looking along +X
    EXPECT_NEAR(glm::distance(camera->CameraPosition(), Vector3(1 - 4.0f, 1.5f, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(camera->LookPoint(), Vector3(1, 1.5f, 1)), 0.0f, 1e-5f);
    const Vector2 forward = camera->MoveFromStick(Vector2(0, 1));
    const Vector2 right = camera->MoveFromStick(Vector2(1, 0));
    EXPECT_NEAR(glm::distance(forward, Vector2(1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(right, Vector2(0, -1)), 0.0f, 1e-5f);
}

TEST_F(CameraTest, UnevenStateListsAreReportedAndReadToTheShortest) {
    log.SetCapture(true);
    log.SetMuted(true);
    world.BeginLoadBatch();
    auto* bad = world.CreateObject("BadCamera")->AddComponent<ThirdPersonCamera>();
    bad->stateNames = {"A", "B", "C"};
    bad->distance = {2.0f, 3.0f};
    world.EndLoadBatch();
    EXPECT_TRUE(log.CapturedContains("ThirdPersonCamera on BadCamera"));
    EXPECT_EQ(bad->StateCount(), 1);
    EXPECT_FALSE(bad->SetState("B"));
}

}  // namespace
}  // namespace lh
