// Conversions between rotations and Euler angles.
#include "platform/core/Math.h"

#include <glm/gtx/euler_angles.hpp>

namespace lh {

Quaternion EulerDegrees(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(Vector3(x, y, z));
}

}  // namespace lh
