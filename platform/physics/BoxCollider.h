// A box-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace lh {

// An oriented box: walls, desks, counters and the zones in front of them. It turns with its object.
class BoxCollider : public Collider {
    LH_COMPONENT(BoxCollider, Collider)
  public:
    ColliderField<Vector3> size = Vector3(1.0f);  // m, edge lengths along the object's own axes, before scale

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<BoxCollider>& t);
    // The box where the object stands now, scale included.
    CollisionShape WorldShape() const override;
    // Which shape it is, for the physics world.
    ShapeKind Kind() const override { return ShapeKind::Box; }
};

}  // namespace lh
