// A body that makes its object and the colliders under it move as one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Watched.h"

namespace lh {

struct RigidbodyFieldKind;

// A body for the colliders on its object and children. Colliders of one body never report each
// other. A kinematic body goes only where the game puts it; a simulated one falls under gravity until
// its lowest solid collider rests on the ground (y = 0) or on top of a solid collider below it, and
// lies there. That is all the simulation the game needs: dropped weapons and knocked-off things.
class Rigidbody : public Component {
    LH_COMPONENT(Rigidbody, Component)
  public:
    static constexpr float kGravity = 9.81f;  // m/s², downwards

    // Moved by the game only, never by the simulation. Its writes are counted, so the physics world
    // looks again for simulated bodies only after one (or a body came or went).
    Watched<bool, RigidbodyFieldKind> isKinematic = false;
    bool useGravity = true;  // a simulated body without gravity keeps its velocity
    Vector3 velocity{0.0f};  // m/s, world space; a landing stops it

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<Rigidbody>& t);
    // True while a simulated body lies on something.
    bool IsResting() const { return _resting; }
    // Stops the body where it is.
    void Stop() { velocity = Vector3(0.0f); }

    // Joins the physics world; its colliders stop reporting each other.
    void OnEnable() override;
    // Leaves the physics world; its colliders become strangers again.
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    bool _resting = false;
    bool _registered = false;
};

}  // namespace lh
