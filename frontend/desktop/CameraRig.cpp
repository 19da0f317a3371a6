// Following the player, the orbit and zoom inputs, the wall pull-in and the showcase shot.
#include "frontend/desktop/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "frontend/desktop/Camera.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/scene/Renderable.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/ShowcaseCamera.h"

namespace lh {
namespace {

constexpr float kFieldOfView = 50.0f;  // degrees, vertical, on foot
// The player stands this share of half the screen below its middle: a cafe is run by looking at what
// lies ahead, not at one's own feet.
constexpr float kLensShift = 0.3f;
// Without a ThirdPersonCamera in the scene: its defaults.
constexpr float kOwnDistance = 3.5f;       // m before the wheel's zoom
constexpr float kOwnHeight = 1.6f;         // m above the player's feet
constexpr float kOwnSensitivity = 3.0f;    // degrees per mouse unit
constexpr float kOwnMinPitch = -10.0f;     // degrees
constexpr float kOwnMaxPitch = 80.0f;      // degrees
constexpr float kOverviewPitch = 50.0f;    // degrees
constexpr float kPanSpeed = 10.0f;         // m/s at zoom 1
constexpr float kWallGap = 0.25f;          // m kept between the eye and a wall in the way
constexpr float kEaseOutPerSecond = 5.0f;  // how fast the eye drifts back once a wall lets go
// Lifting over a wall: tried in these steps up to CameraRig::kHighestPitch, and kept only when it
// leaves the eye at least this share of the distance it wants.
constexpr float kLiftStep = 8.0f;  // degrees
constexpr float kLiftKeeps = 0.8f;
constexpr float kLiftPerSecond = 6.0f;  // how fast the lift eases toward what the walls ask
// The segments to the player end this far above the floor they stand on, so the floor itself never
// counts as in the way.
constexpr float kAboveFloor = 0.3f;  // m
// A player moving further than this between two frames was put somewhere else (a travel point).
constexpr float kJump = 3.0f;  // m
// The points ahead of the player that should stay in sight: this far ahead, this far to either side,
// this high above the floor.
constexpr float kAhead = 6.0f;        // m
constexpr float kAheadAcross = 3.0f;  // m
constexpr float kAheadHeight = 0.7f;  // m
// How many solids one segment may pass through before the search stops.
constexpr int kHitsPerSegment = 6;

// Eases `value` toward `goal` at `rate` per second over `seconds`.
float Ease(float value, float goal, float rate, float seconds) {
    return value + (goal - value) * (1.0f - std::exp(-rate * std::max(seconds, 0.0f)));
}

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
            return std::min(wanted, std::max(kShortestArm, travelled + hit.distance - kWallGap));
        }
        const float step = hit.distance + 0.05f;
        travelled += step;
        from += direction * step;
        if (travelled >= wanted) return wanted;
    }
    return wanted;
}

Vector3 CameraRig::EyeAt(const Vector3& look, float yaw, float pitch, float distance) {
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    return look + distance * Vector3(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
}

float CameraRig::LiftOverWalls(World& world, const Vector3& look, float yaw, float pitch, float distance,
                               const SceneObject* player) {
    if (ClearDistance(world, look, EyeAt(look, yaw, pitch, distance), player) >= distance * kLiftKeeps)
        return 0.0f;
    for (float lift = kLiftStep; pitch + lift <= kHighestPitch + 1e-3f; lift += kLiftStep) {
        const Vector3 eye = EyeAt(look, yaw, pitch + lift, distance);
        if (ClearDistance(world, look, eye, player) >= distance * kLiftKeeps) return lift;
    }
    return 0.0f;
}

void CameraRig::AddOccluders(World& world, const Vector3& from, const Vector3& to, const SceneObject* player,
                             float below) {
    auto* physics = world.GetService<PhysicsWorld>();
    const Vector3 span = to - from;
    const float length = glm::length(span);
    if (physics == nullptr || length < 1e-3f) return;
    const Vector3 direction = span / length;
    Vector3 at = from;
    float left = length;
    // A ray that starts inside a solid does not strike it, so stepping just past each entry finds the
    // next one.
    for (int k = 0; k < kHitsPerSegment && left > 0.0f; ++k) {
        RaycastHit hit;
        if (!physics->Raycast(at, direction, left, hit)) return;
        const SceneObject& struck = hit.collider->GameObject();
        const CollisionShape shape = hit.collider->WorldShape();
        const Vector3 size = shape.boundsMax - shape.boundsMin;
        const bool large = std::max({size.x, size.y, size.z}) >= kOccluderSize && shape.boundsMax.y < below;
        const bool own = player != nullptr && struck.IsChildOf(*player);
        const auto listed = _occluders.begin() + _occluderCount;
        if (large && !own && std::find(_occluders.begin(), listed, &struck) == listed) {
            if (_occluderCount == kMaxOccluders) return;
            _occluders[static_cast<std::size_t>(_occluderCount++)] = &struck;
        }
        const float step = hit.distance + 0.02f;
        at += direction * step;
        left -= step;
    }
}

void CameraRig::FindOccluders(World& world, const Camera& camera, const SceneObject* player,
                              const Vector3& look) {
    const Vector3 eye = camera.Position();
    const float floor = (player != nullptr ? player->Position().y : look.y - kOwnHeight) + kAboveFloor;
    AddOccluders(world, eye, look, player);
    AddOccluders(world, eye, Vector3(look.x, floor, look.z), player);
    // Where the player is heading, a few steps ahead across the width of a doorway: a wall there that
    // the eye looks over hides the room they are walking into. One taller than the eye is a building's
    // face, seen as it is.
    const Vector3 forward =
        glm::normalize(Vector3(look.x - eye.x, 0.0f, look.z - eye.z) + Vector3(0.0f, 0.0f, 1e-6f));
    const Vector3 side(forward.z, 0.0f, -forward.x);
    for (const float across : {-kAheadAcross, 0.0f, kAheadAcross}) {
        const Vector3 ahead =
            Vector3(look.x, floor + kAheadHeight, look.z) + forward * kAhead + side * across;
        AddOccluders(world, eye, ahead, player, eye.y);
    }
    // The floor at the bottom edge of the picture, if the view meets it before the player's distance:
    // a wall standing there would fill the lower part of the screen.
    const Vector2 bottom(camera.Viewport().x * 0.5f, camera.Viewport().y);
    const Vector3 ray = camera.ScreenToWorld(bottom, 1.0f) - eye;
    if (ray.y < -1e-3f && eye.y > floor) {
        const float reach = std::min((eye.y - floor) / -ray.y, glm::length(look - eye) * 1.5f);
        AddOccluders(world, eye, eye + ray * reach, player);
    }
}

void CameraRig::FaceWithPlayer(ThirdPersonCamera* rig, const SceneObject* player) {
    if (player == nullptr) {
        _seenPlayer = false;
        return;
    }
    const Vector3 at = player->Position();
    const bool jumped = _seenPlayer && glm::distance(at, _lastPlayer) > kJump;
    const bool fresh = !_seenPlayer;
    // The game may have turned its camera along with the jump; then its turn stands.
    const bool turned = rig != nullptr && _seenPlayer && rig->yaw != _lastYaw;
    _lastPlayer = at;
    _seenPlayer = true;
    if (rig != nullptr) _lastYaw = rig->yaw;
    if (turned || (!fresh && !jumped)) return;
    const Vector3 forward = player->Forward();
    if (forward.x * forward.x + forward.z * forward.z < 1e-6f) return;
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (rig != nullptr) {
        rig->yaw = _lastYaw = yaw;
    } else {
        _yaw = yaw;
    }
    // Whatever the walls did to the old view says nothing about the new place.
    _arm = 0.0f;
    _lift = 0.0f;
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
        _lift = 0.0f;
        _seenPlayer = false;
    }
    _showcasing = false;
    _occluderCount = 0;
    _hidden = nullptr;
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
        // The shot is of what was bought; the player standing by it would only be in the way.
        _hidden = world.FindWithTag("Player");
        return;
    }
    camera.ResumeOrbit();
    camera.SetFieldOfView(glm::radians(kFieldOfView));
    camera.SetLensShift(kLensShift);

    SceneObject* player = world.FindWithTag("Player");
    FaceWithPlayer(PlayerCamera(world), player);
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

    float allowed = distance;
    if (_followsPlayer) {
        // Over the wall first: a view from above keeps its distance; pulling in only for what is left.
        const float liftGoal = LiftOverWalls(world, look, yaw, pitch, distance, player);
        _lift = liftGoal > _lift ? liftGoal : Ease(_lift, liftGoal, kLiftPerSecond, seconds);
        if (_lift < 0.05f) _lift = 0.0f;
        pitch = std::min(pitch + _lift, std::max(pitch, kHighestPitch));
        allowed = ClearDistance(world, look, EyeAt(look, yaw, pitch, distance), player);
    } else {
        _lift = 0.0f;
    }
    // A wall coming between snaps the eye in at once; once it lets go, the eye drifts back out.
    if (_arm <= 0.0f || allowed <= _arm) {
        _arm = allowed;
    } else {
        _arm = Ease(_arm, allowed, kEaseOutPerSecond, seconds);
    }
    camera.SetTarget(look);
    // The desktop camera measures yaw from the eye's side, half a turn from the game's.
    camera.SetOrbit(glm::radians(yaw + 180.0f), glm::radians(pitch), _arm);
    if (_followsPlayer) FindOccluders(world, camera, player, look);
}

}  // namespace lh
