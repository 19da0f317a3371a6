// Following the player, the orbit and zoom inputs, the wall pull-in and the showcase shot.
#include "frontend/desktop/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "frontend/desktop/Camera.h"
#include "game/stations/ShowcaseCamera.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/scene/Renderable.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/SceneCamera.h"

namespace lh {
namespace {

constexpr float kFieldOfView = 50.0f;  // degrees, vertical, on foot
// Without a ThirdPersonCamera in the scene: its defaults.
constexpr float kOwnDistance = 3.5f;       // m before the wheel's zoom
constexpr float kOwnHeight = 1.6f;         // m above the player's feet
constexpr float kOwnSensitivity = 3.0f;    // degrees per mouse unit
constexpr float kOwnMinPitch = -10.0f;     // degrees
constexpr float kOwnMaxPitch = 80.0f;      // degrees
constexpr float kOverviewPitch = 50.0f;    // degrees
constexpr float kPanSpeed = 10.0f;         // m/s at zoom 1
constexpr float kWallGap = 0.25f;          // m kept between the eye and a wall in the way
constexpr float kShortestArm = 0.6f;       // m, however close the wall
constexpr float kEaseOutPerSecond = 5.0f;  // how fast the eye drifts back once a wall lets go

}  // namespace

ThirdPersonCamera* CameraRig::PlayerCamera(World& world) {
    for (ThirdPersonCamera* rig : world.FindObjectsOfType<ThirdPersonCamera>()) {
        if (rig->IsActiveAndEnabled()) return rig;
    }
    return nullptr;
}

void CameraRig::Orbit(World& world, float dx, float dy) {
    const float ux = dx * kMouseUnitsPerPoint;
    const float uy = dy * kMouseUnitsPerPoint;
    if (ThirdPersonCamera* rig = PlayerCamera(world)) {
        // The game's own call, so its yaw and pitch (and its sensitivity) stay the truth.
        rig->Orbit(ux, uy);
        return;
    }
    _yaw = std::fmod(_yaw + ux * kOwnSensitivity, 360.0f);
    _pitch = std::clamp(_pitch - uy * kOwnSensitivity, kOwnMinPitch, kOwnMaxPitch);
}

void CameraRig::OrbitStick(World& world, const Vector2& stick, float seconds) {
    const float points = kStickUnitsPerSecond * seconds / kMouseUnitsPerPoint;
    Orbit(world, stick.x * points, stick.y * points);
}

void CameraRig::Zoom(float notches) {
    // Each notch covers the same share of the distance, so zoom feels even near and far.
    _zoom = std::clamp(_zoom * std::pow(0.88f, notches), kMinZoom, kMaxZoom);
}

void CameraRig::Pan(const Camera& camera, const Vector2& stick, float seconds) {
    const Vector2 step = MoveDirection(camera, stick) * (kPanSpeed * _zoom / kStartZoom * seconds);
    _overview += Vector3(step.x, 0.0f, step.y);
}

Vector2 CameraRig::MoveDirection(const Camera& camera, const Vector2& stick) {
    Vector3 look = camera.Target() - camera.Position();
    if (camera.InShowcase()) look = camera.ScreenToWorld(camera.Viewport() * 0.5f, 1.0f) - camera.Position();
    Vector2 forward(look.x, look.z);
    if (glm::dot(forward, forward) < 1e-8f) forward = Vector2(0.0f, 1.0f);
    forward = glm::normalize(forward);
    // Looking along +Z a left-handed view has +X on its right, a right-handed one on its left.
    const Vector2 right =
        camera.LeftHanded() ? Vector2(forward.y, -forward.x) : Vector2(-forward.y, forward.x);
    return right * stick.x + forward * stick.y;
}

void CameraRig::FrameScene(World& world) {
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(std::numeric_limits<float>::lowest());
    int count = 0;
    for (Component* c : world.ComponentsOfType(TypeOf<Renderable>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const Vector3 p = c->GameObject().Position();
        low = glm::min(low, p);
        high = glm::max(high, p);
        ++count;
    }
    _framed = true;
    _yaw = 0.0f;
    _pitch = kOverviewPitch;
    if (count == 0) {
        _overview = Vector3(0.0f, 1.0f, 0.0f);
        _overviewDistance = 12.0f;
        return;
    }
    _overview = Vector3((low.x + high.x) * 0.5f, 1.0f, (low.z + high.z) * 0.5f);
    const float extent = std::max(high.x - low.x, high.z - low.z);
    _overviewDistance = std::clamp(extent * 0.85f, 8.0f, 60.0f);
}

float CameraRig::ClearDistance(World& world, const Vector3& look, const Vector3& eye,
                               const SceneObject* player) {
    auto* physics = world.GetService<PhysicsWorld>();
    const Vector3 toEye = eye - look;
    const float wanted = glm::length(toEye);
    if (physics == nullptr || wanted < 1e-4f) return wanted;
    const Vector3 direction = toEye / wanted;
    Vector3 from = look;
    float travelled = 0.0f;
    // The look point may sit inside the player's own collider; step past it and look again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        RaycastHit hit;
        if (!physics->Raycast(from, direction, wanted - travelled, hit)) return wanted;
        const SceneObject& struck = hit.collider->GameObject();
        if (player == nullptr || !struck.IsChildOf(*player)) {
            return std::max(kShortestArm, travelled + hit.distance - kWallGap);
        }
        const float step = hit.distance + 0.05f;
        travelled += step;
        from += direction * step;
        if (travelled >= wanted) return wanted;
    }
    return wanted;
}

void CameraRig::Update(World& world, Camera& camera, float seconds) {
    camera.SetZoomLimits(0.3f, 200.0f);
    camera.SetPitchLimits(glm::radians(-89.0f), glm::radians(89.0f));
    camera.SetGround(0.0f, 0.3f);

    // A new scene gets a fresh look: its own overview, its own player camera to tip, no eased arm.
    if (const auto* scenes = world.GetService<SceneManager>();
        scenes != nullptr && scenes->LoadCount() != _loads) {
        _loads = scenes->LoadCount();
        _framed = false;
        _tipped.Reset();
        _arm = 0.0f;
    }
    _showcasing = false;
    // A camera placed in the scene (a puzzle board's) takes the view while it shows.
    for (SceneCamera* fixed : world.FindObjectsOfType<SceneCamera>()) {
        if (!fixed->IsShowing()) continue;
        const SceneObject& at = fixed->GameObject();
        camera.ShowcaseFrom(at.Position(), at.Position() + at.Forward());
        camera.SetFieldOfView(glm::radians(std::clamp(fixed->fieldOfView, 5.0f, 120.0f)));
        _showcasing = true;
        return;
    }
    for (ShowcaseCamera* shot : world.FindObjectsOfType<ShowcaseCamera>()) {
        if (!shot->IsShowing()) continue;
        camera.ShowcaseFrom(shot->GameObject().Position(), shot->lookAt);
        camera.SetFieldOfView(glm::radians(std::clamp(shot->fieldOfView, 5.0f, 120.0f)));
        _showcasing = true;
        return;
    }
    camera.ResumeOrbit();
    camera.SetFieldOfView(glm::radians(kFieldOfView));

    SceneObject* player = world.FindWithTag("Player");
    Vector3 look;
    float yaw = _yaw;
    float pitch = _pitch;
    float distance = 0.0f;
    if (ThirdPersonCamera* rig = PlayerCamera(world)) {
        if (_tipped.Get() != rig) {
            _tipped = rig;
            if (rig->pitch < kStartPitch) rig->pitch = std::min(kStartPitch, rig->maxPitch);
        }
        look = rig->LookPoint();
        yaw = rig->yaw;
        pitch = rig->pitch;
        distance = rig->Current().distance * _zoom;
        _followsPlayer = true;
        _framed = false;
    } else if (player != nullptr) {
        if (!_followsPlayer) _pitch = pitch = 25.0f;
        look = player->Position() + Vector3(0.0f, kOwnHeight, 0.0f);
        distance = kOwnDistance * _zoom;
        _followsPlayer = true;
        _framed = false;
    } else {
        if (!_framed) {
            FrameScene(world);
            yaw = _yaw;
            pitch = _pitch;
        }
        look = _overview;
        distance = _overviewDistance * _zoom / kStartZoom;
        _followsPlayer = false;
    }

    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    const Vector3 eye =
        look + distance * Vector3(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
    const float allowed = _followsPlayer ? ClearDistance(world, look, eye, player) : distance;
    // A wall coming between snaps the eye in at once; once it lets go, the eye drifts back out.
    if (_arm <= 0.0f || allowed <= _arm) {
        _arm = allowed;
    } else {
        _arm += (allowed - _arm) * (1.0f - std::exp(-kEaseOutPerSecond * std::max(seconds, 0.0f)));
    }
    camera.SetTarget(look);
    // The desktop camera measures yaw from the eye's side, half a turn from the game's.
    camera.SetOrbit(glm::radians(yaw + 180.0f), p, _arm);
}

}  // namespace lh
