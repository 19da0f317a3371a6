// Vector, rotation and colour types shared by the whole game.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lh {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// An RGBA colour with components from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

// The identity rotation.
inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// A rotation from Euler angles in degrees (applied Z, X, then Y, as scene files give them).
Quaternion EulerDegrees(const Vector3& degrees);
// Euler angles in degrees of a rotation.
Vector3 ToEulerDegrees(const Quaternion& q);

}  // namespace lh
