// Checks the player's view: it follows the game's camera state, stays out of walls, frames a scene
// without a player, takes the showcase shot, and turns keys into directions as seen on screen.
#include "frontend/desktop/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "frontend/desktop/Camera.h"
#include "game/stations/ShowcaseCamera.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Renderable.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

class CameraRigTest : public GameplaySession {
  protected:
    void SetUp() override {
        GameplaySession::SetUp();
        _camera.SetLeftHanded(true);
        _camera.SetViewport(1280.0f, 720.0f);
        _game = GetWorld().FindObjectOfType<ThirdPersonCamera>();
        _player = GetWorld().FindWithTag("Player")->GetComponent<ThirdPersonController>();
        ASSERT_NE(_game, nullptr);
        ASSERT_NE(_player, nullptr);
    }
    void Settle() {
        for (int k = 0; k < 120; ++k) _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    }
    Camera _camera;
    CameraRig _rig;
    ThirdPersonCamera* _game = nullptr;
    ThirdPersonController* _player = nullptr;
};

TEST_F(CameraRigTest, LooksWhereTheGamesCameraLooksFromAboveTheShoulder) {
    _game->yaw = 30.0f;
    Settle();
    EXPECT_TRUE(_rig.FollowsPlayer());
    EXPECT_GE(_game->pitch, CameraRig::kStartPitch);  // tipped down once, for a view over the cafe
    EXPECT_NEAR(glm::distance(_camera.Target(), _game->LookPoint()), 0.0f, 1e-3f);
    const glm::vec3 ours = glm::normalize(_camera.Position() - _camera.Target());
    const glm::vec3 theirs = glm::normalize(_game->CameraPosition() - _game->LookPoint());
    EXPECT_GT(glm::dot(ours, theirs), 0.999f);
    EXPECT_NEAR(_rig.ArmLength(), _game->Current().distance * CameraRig::kStartZoom, 1e-2f);
}

TEST_F(CameraRigTest, MouseToTheRightTurnsTheGamesCameraByItsSensitivity) {
    _game->SetSensitivity(4.0f, 4.0f);
    const float before = _game->yaw;
    _rig.Orbit(GetWorld(), 50.0f, 0.0f);
    EXPECT_NEAR(_game->yaw - before, 50.0f * CameraRig::kMouseUnitsPerPoint * 4.0f, 1e-3f);
}

TEST_F(CameraRigTest, AWallBehindThePlayerPullsTheEyeInFrontOfIt) {
    // Inside the cafe, a step from the front wall, looking in: the eye would be out on the street.
    _player->Teleport(Vector3(-5.0f, 0.0f, 1.5f));
    _game->yaw = 0.0f;
    Settle();
    EXPECT_LT(_rig.ArmLength(), 4.0f);
    EXPECT_GT(_camera.Position().z, 0.0f);  // still indoors
    // Back in the open, the eye drifts out again.
    _player->Teleport(Vector3(-5.0f, 0.0f, 10.0f));
    Settle();
    EXPECT_NEAR(_rig.ArmLength(), _game->Current().distance * CameraRig::kStartZoom, 0.05f);
}

TEST_F(CameraRigTest, TheShowcaseShotTakesOverWhileItShows) {
    SceneObject* shot = At("Showcase/Camera");
    ASSERT_NE(shot, nullptr);
    shot->SetPosition(Vector3(3.0f, 4.0f, 2.0f));
    shot->GetComponent<ShowcaseCamera>()->Aim(Vector3(0.0f, 0.0f, 8.0f));
    shot->SetActive(true);
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_TRUE(_rig.Showcasing());
    EXPECT_NEAR(glm::distance(_camera.Position(), glm::vec3(3.0f, 4.0f, 2.0f)), 0.0f, 1e-4f);
    shot->SetActive(false);
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_FALSE(_rig.Showcasing());
    EXPECT_FALSE(_camera.InShowcase());
}

TEST(CameraRigMove, KeysMoveTheWayTheScreenShowsThem) {
    struct Case {
        float yaw;  // the game's degrees: 0 looks along +Z
        glm::vec2 stick;
        glm::vec2 world;
    };
    const Case cases[] = {
        {0.0f, {0.0f, 1.0f}, {0.0f, 1.0f}},    {0.0f, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {90.0f, {0.0f, 1.0f}, {1.0f, 0.0f}},   {90.0f, {1.0f, 0.0f}, {0.0f, -1.0f}},
        {180.0f, {-1.0f, 0.0f}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.SetLeftHanded(true);
        camera.SetTarget({0.0f, 1.0f, 0.0f});
        camera.SetOrbit(glm::radians(c.yaw + 180.0f), 0.5f, 8.0f);
        const glm::vec2 got = CameraRig::MoveDirection(camera, c.stick);
        EXPECT_NEAR(glm::distance(got, c.world), 0.0f, 1e-4f) << "yaw " << c.yaw;
        // What the key calls right lands right of the middle of the screen.
        if (c.stick.x > 0.0f) {
            const auto right = camera.WorldToScreen({c.world.x * 3.0f, 1.0f, c.world.y * 3.0f});
            ASSERT_TRUE(right.has_value());
            EXPECT_GT(right->x, 640.0f);
        }
    }
}

TEST(CameraRigOverview, WithoutAPlayerTheWholeSceneIsFramed) {
    Log log;
    World world(log);
    for (float x : {-10.0f, 14.0f})
        world.CreateObject("Post")->AddComponent<Renderable>()->GameObject().SetLocalPosition(
            {x, 0.0f, 6.0f});
    Camera camera;
    camera.SetLeftHanded(true);
    camera.SetViewport(1280.0f, 720.0f);
    CameraRig rig;
    rig.Update(world, camera, 1.0f / 60.0f);
    EXPECT_FALSE(rig.FollowsPlayer());
    EXPECT_NEAR(camera.Target().x, 2.0f, 1e-4f);
    for (float x : {-10.0f, 14.0f}) {
        const auto on = camera.WorldToScreen({x, 0.0f, 6.0f});
        ASSERT_TRUE(on.has_value());
        EXPECT_GT(on->x, 0.0f);
        EXPECT_LT(on->x, 1280.0f);
    }
}

}  // namespace
}  // namespace lh
