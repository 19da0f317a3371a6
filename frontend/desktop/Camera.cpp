// The orbit and showcase camera's maths: eye placement, matrices and screen projection.
#include "frontend/desktop/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace lh {

Camera::Camera()
    : _yaw(glm::radians(45.0f)),
      _pitch(glm::radians(35.0f)),
      _minPitch(glm::radians(-20.0f)),
      _maxPitch(glm::radians(85.0f)),
      _fovY(glm::radians(50.0f)) {
    Settle();
}

void Camera::Orbit(float deltaX, float deltaY) {
    if (_showcase) return;
    _yaw -= deltaX * _sensitivityX;
    // Keep yaw small so long play sessions don't lose float precision.
    _yaw = std::remainder(_yaw, 2.0f * std::numbers::pi_v<float>);
    _pitch += deltaY * _sensitivityY;
    Settle();
}

void Camera::Zoom(float steps) {
    if (_showcase) return;
    // Each notch covers the same share of the distance, so zoom feels even near and far.
    _distance *= std::pow(0.88f, steps);
    Settle();
}

void Camera::SetTarget(const glm::vec3& target) {
    _target = target;
    Settle();
}

void Camera::SetOrbit(float yaw, float pitch, float distance) {
    _yaw = yaw;
    _pitch = pitch;
    _distance = distance;
    Settle();
}

void Camera::SetSensitivity(float horizontal, float vertical) {
    _sensitivityX = horizontal;
    _sensitivityY = vertical;
}

void Camera::SetZoomLimits(float minDistance, float maxDistance) {
    _minDistance = std::max(0.01f, std::min(minDistance, maxDistance));
    _maxDistance = std::max(minDistance, maxDistance);
    Settle();
}

void Camera::SetPitchLimits(float minPitch, float maxPitch) {
    // Straight up or down would make the view's up vector undefined.
    const float limit = glm::radians(89.0f);
    _minPitch = std::clamp(std::min(minPitch, maxPitch), -limit, limit);
    _maxPitch = std::clamp(std::max(minPitch, maxPitch), -limit, limit);
    Settle();
}

void Camera::SetGround(float height, float clearance) {
    _groundHeight = height;
    _groundClearance = std::max(0.0f, clearance);
    Settle();
}

void Camera::ShowcaseFrom(const glm::vec3& position, const glm::vec3& lookAt) {
    _showcase = true;
    _showcasePosition = position;
    _showcaseLookAt = lookAt;
}

void Camera::SetViewport(float width, float height) {
    _viewport = {std::max(1.0f, width), std::max(1.0f, height)};
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _near = std::max(1e-4f, nearPlane);
    _far = std::max(_near * 2.0f, farPlane);
}

void Camera::Settle() {
    _distance = std::clamp(_distance, _minDistance, _maxDistance);
    float lowest = _minPitch;
    // The eye sits at target.y + distance * sin(pitch); lift the pitch until that clears the floor.
    // Lifting the pitch rather than pulling the camera in keeps the zoom the player chose.
    const float floorLine = (_groundHeight + _groundClearance - _target.y) / _distance;
    if (floorLine > -1.0f) lowest = std::max(lowest, std::asin(std::min(floorLine, 1.0f)));
    _pitch = std::clamp(_pitch, std::min(lowest, _maxPitch), _maxPitch);
}

glm::vec3 Camera::Position() const {
    if (_showcase) return _showcasePosition;
    const float c = std::cos(_pitch);
    return _target + _distance * glm::vec3{c * std::sin(_yaw), std::sin(_pitch), c * std::cos(_yaw)};
}

glm::mat4 Camera::View() const {
    const glm::vec3 eye = Position();
    const glm::vec3 at = _showcase ? _showcaseLookAt : _target;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    const glm::vec3 forward = at - eye;
    // A showcase looking straight down needs another up, or lookAt degenerates.
    if (glm::length(glm::cross(glm::normalize(forward), up)) < 1e-3f) up = {0.0f, 0.0f, -1.0f};
    return glm::lookAt(eye, at, up);
}

glm::mat4 Camera::Projection() const {
    glm::mat4 projection = glm::perspective(_fovY, _viewport.x / _viewport.y, _near, _far);
    // A shift in clip space moves the whole picture without turning the eye.
    if (!_showcase && _lensShift != 0.0f)
        projection = glm::translate(glm::mat4(1.0f), glm::vec3{0.0f, -_lensShift, 0.0f}) * projection;
    // Mirroring the picture left to right turns the right-handed view into a left-handed one.
    if (_leftHanded) return glm::scale(glm::mat4(1.0f), glm::vec3{-1.0f, 1.0f, 1.0f}) * projection;
    return projection;
}

std::optional<glm::vec2> Camera::WorldToScreen(const glm::vec3& point) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (ndc.z < -1.0f || ndc.z > 1.0f) return std::nullopt;
    return glm::vec2{(ndc.x * 0.5f + 0.5f) * _viewport.x, (0.5f - ndc.y * 0.5f) * _viewport.y};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec2& screen, float distance) const {
    const glm::vec2 ndc{screen.x / _viewport.x * 2.0f - 1.0f, 1.0f - screen.y / _viewport.y * 2.0f};
    const glm::mat4 inverse = glm::inverse(ViewProjection());
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 eye = Position();
    const glm::vec3 direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - eye);
    return eye + direction * distance;
}

}  // namespace lh
