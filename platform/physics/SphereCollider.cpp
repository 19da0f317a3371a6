// The sphere collider's volume in the world.
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("radius", &SphereCollider::radius);
}

CollisionShape SphereCollider::WorldShape() const {
    const SceneObject& o = GameObject();
    const Vector3 s = glm::abs(o.LossyScale());
    return CollisionShape::Sphere(o.TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
}

}  // namespace lh
