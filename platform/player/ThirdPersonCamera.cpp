// Orbit, states and placement of the player's camera.
#include "platform/player/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(ThirdPersonCamera)

void ThirdPersonCamera::Describe(TypeBuilder<ThirdPersonCamera>& t) {
    using C = ThirdPersonCamera;
    t.Field("_target", &C::_target)
        .Field("stateNames", &C::stateNames)
        .Field("xMouseSensitivity", &C::xMouseSensitivity)
        .Field("yMouseSensitivity", &C::yMouseSensitivity)
        .Field("distance", &C::distance)
        .Field("height", &C::height)
        .Field("currentState", &C::currentState)
        .Field("yaw", &C::yaw)
        .Field("pitch", &C::pitch)
        .Field("minPitch", &C::minPitch)
        .Field("maxPitch", &C::maxPitch)
        .Method("SetState", &C::SetState)
        .Method("SetSensitivity", &C::SetSensitivity)
        .Method("Orbit", &C::Orbit)
        .Method("StateCount", &C::StateCount);
}

void ThirdPersonCamera::Awake() {
    const std::size_t n = stateNames.size();
    if (xMouseSensitivity.size() != n || yMouseSensitivity.size() != n || distance.size() != n ||
        height.size() != n) {
        LogError("ThirdPersonCamera on " + GameObject().Path() + ": stateNames, xMouseSensitivity, " +
                 "yMouseSensitivity, distance and height must be lists of the same length (got " +
                 std::to_string(n) + ", " + std::to_string(xMouseSensitivity.size()) + ", " +
                 std::to_string(yMouseSensitivity.size()) + ", " + std::to_string(distance.size()) + ", " +
                 std::to_string(height.size()) + "); using the first " + std::to_string(StateCount()));
    }
    if (currentState < 0 || currentState >= std::max(StateCount(), 1)) {
        LogError("ThirdPersonCamera on " + GameObject().Path() + ": currentState " +
                 std::to_string(currentState) + " is not one of its " + std::to_string(StateCount()) +
                 " states; using 0");
        currentState = 0;
    }
}

int ThirdPersonCamera::StateCount() const {
    return static_cast<int>(std::min({stateNames.size(), xMouseSensitivity.size(), yMouseSensitivity.size(),
                                      distance.size(), height.size()}));
}

ThirdPersonCamera::State ThirdPersonCamera::GetState(int k) const {
    if (k < 0 || k >= StateCount()) return State{};
    const auto i = static_cast<std::size_t>(k);
    return State{stateNames[i], xMouseSensitivity[i], yMouseSensitivity[i], distance[i], height[i]};
}

bool ThirdPersonCamera::SetState(const std::string& name) {
    for (int k = 0; k < StateCount(); ++k) {
        if (stateNames[static_cast<std::size_t>(k)] == name) {
            currentState = k;
            return true;
        }
    }
    return false;
}

void ThirdPersonCamera::SetSensitivity(float x, float y) {
    if (xMouseSensitivity.empty() || yMouseSensitivity.empty()) return;
    xMouseSensitivity[0] = x;
    yMouseSensitivity[0] = y;
}

void ThirdPersonCamera::Orbit(float dx, float dy) {
    const State s = Current();
    yaw = std::fmod(yaw + dx * s.xMouseSensitivity, 360.0f);
    pitch = std::clamp(pitch - dy * s.yMouseSensitivity, minPitch, maxPitch);
}

Vector3 ThirdPersonCamera::LookPoint() const {
    const SceneObject* target = _target.Get();
    const Vector3 feet = target != nullptr ? target->Position() : GameObject().Position();
    return feet + Vector3(0.0f, Current().height, 0.0f);
}

Vector3 ThirdPersonCamera::PlanarForward() const {
    const float y = glm::radians(yaw);
    return Vector3(std::sin(y), 0.0f, std::cos(y));
}

Vector3 ThirdPersonCamera::CameraPosition() const {
    const float p = glm::radians(pitch);
    const Vector3 back = -PlanarForward() * std::cos(p) + Vector3(0.0f, std::sin(p), 0.0f);
    return LookPoint() + back * Current().distance;
}

Vector2 ThirdPersonCamera::MoveFromStick(Vector2 stick) const {
    const Vector3 f = PlanarForward();
    const Vector3 right(f.z, 0.0f, -f.x);
    const Vector3 world = right * stick.x + f * stick.y;
    return Vector2(world.x, world.z);
}

}  // namespace lh
