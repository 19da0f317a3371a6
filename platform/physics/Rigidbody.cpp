// Bodies joining and leaving the physics world.
#include "platform/physics/Rigidbody.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace lh {

LH_DEFINE_COMPONENT(Rigidbody)

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("velocity", &Rigidbody::velocity)
        .Method("IsResting", &Rigidbody::IsResting)
        .Method("Stop", &Rigidbody::Stop);
}

void Rigidbody::OnEnable() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->RemoveBody(*this);
}

}  // namespace lh
