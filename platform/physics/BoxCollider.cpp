// The box collider's volume in the world.
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("size", &BoxCollider::size);
}

CollisionShape BoxCollider::WorldShape() const {
    const SceneObject& o = GameObject();
    return CollisionShape::Box(o.TransformPoint(center), o.Rotation(),
                               0.5f * size.Get() * glm::abs(o.LossyScale()));
}

}  // namespace lh
