// The base of every collider: a volume on a scene object that is either a trigger or solid.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Watched.h"
#include "platform/physics/CollisionShape.h"

namespace lh {

class PhysicsWorld;
class Rigidbody;

// A field that shapes a collider's volume. Written like a plain value; the physics world looks at the
// colliders' fields again only after one of them was written.
struct ColliderFieldKind;
template <class T>
using ColliderField = Watched<T, ColliderFieldKind>;

// A volume attached to a scene object. Triggers report who is inside them (OnTriggerEnter/Stay/Exit on
// both objects); solid colliders are what rays, overlap queries and falling bodies meet. Disabling the
// component, or deactivating or destroying its object, takes it out of the physics world at once and
// forgets its overlaps without exit events: whoever was inside simply stops being reported. Every field
// may change at run time; the physics world picks the change up at its next pass.
class Collider : public Component {
    LH_COMPONENT(Collider, Component)
  public:
    ColliderField<bool> isTrigger = false;  // reports overlaps instead of being solid
    ColliderField<Vector3> center =
        Vector3(0.0f);  // m, offset of the volume's centre in the object's own space

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<Collider>& t);

    // The volume where the object stands now, scale included.
    virtual CollisionShape WorldShape() const = 0;
    // The nearest Rigidbody on this object or a parent: colliders sharing one never touch each other.
    Rigidbody* AttachedRigidbody() const;

    // Joins the physics world (when the world has one); overlaps start afresh.
    void OnEnable() override;
    // Leaves the physics world at once, dropping its overlaps without exit events.
    void OnDisable() override;

    // Which of the three shapes this is.
    virtual ShapeKind Kind() const = 0;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;  // the world it is registered with, while registered
    int _slot = -1;                    // its entry there
};

}  // namespace lh
