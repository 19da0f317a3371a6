// The capsule collider's volume in the world.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <string>

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(CapsuleCollider)

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::Awake() {
    if (direction < 0 || direction > 2)
        LogError("CapsuleCollider on " + GameObject().Path() + ": direction " + std::to_string(direction) +
                 " is not 0 (X), 1 (Y) or 2 (Z); standing it along Y");
}

CollisionShape CapsuleCollider::WorldShape() const {
    const SceneObject& o = GameObject();
    const int axis = direction >= 0 && direction <= 2 ? direction.Get() : 1;
    const Vector3 s = glm::abs(o.LossyScale());
    const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float half = std::max(0.0f, 0.5f * height * s[axis] - r);
    Vector3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const Vector3 c = o.TransformPoint(center);
    const Vector3 along = o.Rotation() * localAxis * half;
    return CollisionShape::Capsule(c - along, c + along, r);
}

}  // namespace lh
