// A capsule-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace lh {

// A capsule: the usual body of a person (customers, staff, the player). `height` is end to end,
// caps included; a height below twice the radius makes it a ball.
class CapsuleCollider : public Collider {
    LH_COMPONENT(CapsuleCollider, Collider)
  public:
    ColliderField<float> radius = 0.5f;  // m, before scale (the larger of the two cross axes applies)
    ColliderField<float> height = 2.0f;  // m, end to end, before scale along its axis
    ColliderField<int> direction = 1;    // the object's axis it runs along: 0 = X, 1 = Y, 2 = Z

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    // The capsule where the object stands now, scale included.
    CollisionShape WorldShape() const override;
    // Which shape it is, for the physics world.
    ShapeKind Kind() const override { return ShapeKind::Capsule; }
    // Reports a direction that is not 0, 1 or 2 (the volume then stands along Y).
    void Awake() override;
};

}  // namespace lh
