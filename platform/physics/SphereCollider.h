// A sphere-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace lh {

// A ball round a point: pickups, a round zone round a spot. Under uneven scale it grows with the
// largest axis, so it never shrinks below what the scene shows.
class SphereCollider : public Collider {
    LH_COMPONENT(SphereCollider, Collider)
  public:
    ColliderField<float> radius = 0.5f;  // m, before scale

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<SphereCollider>& t);
    // The ball where the object stands now, scale included.
    CollisionShape WorldShape() const override;
    // Which shape it is, for the physics world.
    ShapeKind Kind() const override { return ShapeKind::Sphere; }
};

}  // namespace lh
