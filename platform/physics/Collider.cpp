// Colliders joining and leaving the physics world as they come and go.
#include "platform/physics/Collider.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

LH_DEFINE_COMPONENT(Collider)

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (_physics != nullptr) _physics->Remove(*this);
}

}  // namespace lh
