// A sphere-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace lh {

// A ball round a point: pickups, a round zone round a spot. Under uneven scale it grows with the
// largest axis, so it never shrinks below what the scene shows.
class SphereCollider : public Collider {
    LH_COMPONENT(SphereCollider, Collider)
  public:
    float radius = 0.5f;  // m, before scale

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<SphereCollider>& t);
    CollisionShape WorldShape() const override;

  protected:
    Vector4 Dimensions() const override { return Vector4(radius, 0.0f, 0.0f, 0.0f); }
};

}  // namespace lh
