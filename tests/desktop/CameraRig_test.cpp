// Checks the player's view: it follows the game's camera state, starts behind the player, gets over or
// in front of walls and lists those it sees through, frames a scene without a player, takes the
// showcase shot without the player in it, and turns keys into directions as seen on screen.
#include "frontend/desktop/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "frontend/desktop/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Renderable.h"
#include "platform/ui/ShowcaseCamera.h"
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
    // True when a solid other than the player's own lies between the eye and the point it circles.
    bool EyeBlocked() {
        auto* physics = GetWorld().GetService<PhysicsWorld>();
        const glm::vec3 toEye = _camera.Position() - _camera.Target();
        Vector3 from = _camera.Target();
        float left = glm::length(toEye);
        RaycastHit hit;
        // Step out of the player's own collider first.
        while (physics->Raycast(from, toEye, left, hit)) {
            if (!hit.collider->GameObject().IsChildOf(_player->GameObject())) return true;
            from = hit.point + glm::normalize(toEye) * 0.05f;
            left -= hit.distance + 0.05f;
        }
        return false;
    }
    // Degrees the view looks down at the point it circles.
    float ViewPitch() const {
        const glm::vec3 toEye = _camera.Position() - _camera.Target();
        return glm::degrees(std::asin(toEye.y / glm::length(toEye)));
    }
    bool SeesThrough(const char* path) {
        const SceneObject* wall = At(path);
        for (const SceneObject* o : _rig.Occluders())
            if (o == wall) return true;
        return false;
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

TEST_F(CameraRigTest, StartsBehindThePlayerSeeingIntoTheCafeThroughItsFrontWall) {
    // The player comes in on the street in front of the door, facing it.
    const SceneObject& player = _player->GameObject();
    Settle();
    const glm::vec3 facing = player.Forward();
    const glm::vec3 toEye = _camera.Position() - player.Position();
    EXPECT_LT(glm::dot(glm::normalize(glm::vec3(toEye.x, 0.0f, toEye.z)), facing), -0.99f);  // behind
    // The front wall hides the room the player walks into, so it is seen through.
    EXPECT_TRUE(SeesThrough("Walls/FrontWest"));
    EXPECT_TRUE(SeesThrough("Walls/FrontEast"));
    EXPECT_FALSE(SeesThrough("Walls/North"));
    // The player stands below the middle of the picture, the cafe above them.
    const auto feet = _camera.WorldToScreen(player.Position());
    ASSERT_TRUE(feet.has_value());
    EXPECT_GT(feet->y, 400.0f);
    EXPECT_LT(feet->y, 720.0f);
}

TEST_F(CameraRigTest, AWallBehindThePlayerLiftsTheEyeOverItOrLeavesItSeeThrough) {
    struct Case {
        float z;      // the player's distance inside the front wall, looking into the cafe
        bool lifted;  // over the wall at a useful distance
    };
    // A step inside: tipping the view down clears the wall. Pressed against it: no tip will, so the eye
    // keeps its shortest arm outside and the wall is drawn see-through.
    for (const Case c : {Case{1.5f, true}, Case{0.45f, false}}) {
        _player->Teleport(Vector3(-5.0f, 0.0f, c.z));
        _game->yaw = 0.0f;
        _game->pitch = CameraRig::kStartPitch;
        Settle();
        EXPECT_GE(_rig.ArmLength(), CameraRig::kShortestArm) << c.z;
        EXPECT_LE(ViewPitch(), CameraRig::kHighestPitch + 0.1f) << c.z;  // never near straight down
        if (c.lifted) {
            EXPECT_GT(_rig.Lift(), 0.0f) << c.z;
            EXPECT_GE(_rig.ArmLength(), 0.8f * _game->Current().distance * CameraRig::kStartZoom) << c.z;
            EXPECT_FALSE(EyeBlocked()) << c.z;
        } else {
            EXPECT_TRUE(EyeBlocked()) << c.z;
            EXPECT_TRUE(SeesThrough("Walls/FrontWest")) << c.z;
        }
    }
    // Back in the open, the eye drifts out and down again.
    _player->Teleport(Vector3(-5.0f, 0.0f, 10.0f));
    _game->yaw = 0.0f;
    Settle();
    Settle();
    EXPECT_NEAR(_rig.ArmLength(), _game->Current().distance * CameraRig::kStartZoom, 0.05f);
    EXPECT_NEAR(_rig.Lift(), 0.0f, 0.5f);
    EXPECT_FALSE(EyeBlocked());
}

TEST_F(CameraRigTest, ATravelTurnsTheViewBehindWhereThePlayerArrivesFacing) {
    Settle();
    SceneObject& player = _player->GameObject();
    // Put down across town facing west, as a travel point does: the view turns behind them.
    _player->Teleport(Vector3(30.0f, 0.0f, -10.0f));
    player.SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_NEAR(std::remainder(_game->yaw - (-90.0f), 360.0f), 0.0f, 0.5f);
    // A short step doesn't, and a jump where the game turned its camera itself keeps the game's turn.
    _game->yaw = 10.0f;
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    _player->Teleport(Vector3(31.0f, 0.0f, -10.0f));
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_NEAR(_game->yaw, 10.0f, 1e-4f);
    _player->Teleport(Vector3(0.0f, 0.0f, 10.0f));
    _game->yaw = 120.0f;
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_NEAR(_game->yaw, 120.0f, 1e-4f);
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
    // The player is left out of the shot, and nothing is seen through.
    EXPECT_EQ(_rig.HiddenFromShot(), &_player->GameObject());
    EXPECT_TRUE(_rig.Occluders().empty());
    shot->SetActive(false);
    _rig.Update(GetWorld(), _camera, 1.0f / 60.0f);
    EXPECT_FALSE(_rig.Showcasing());
    EXPECT_FALSE(_camera.InShowcase());
    EXPECT_EQ(_rig.HiddenFromShot(), nullptr);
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
