// A part that turns about its own z axis while enabled: a dial, a fan, a wheel.
#pragma once

#include "platform/core/Component.h"

namespace lh {

class SceneObject;

// Turns its object about the local z axis at a steady rate while the component is live; switching it
// off stops the turn where it is. The angle is kept within 0 to 360 degrees.
class Spinner : public Component {
    LH_COMPONENT(Spinner, Component)
  public:
    float degreesPerSecond = 90.0f;  // positive turns counter-clockwise seen from +z

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<Spinner>& t);
    // Turns by this frame's game time.
    void Update() override;

    // The object's turn about its z axis, degrees in [0, 360).
    float Angle() const;
    // Sets the turn about the z axis (any value; it is kept within 0 to 360).
    void SetAngle(float degrees);

    // Any angle in degrees brought into [0, 360).
    static float Normalize(float degrees);
    // An object's turn about its local z axis, degrees in [0, 360).
    static float AngleOf(const SceneObject& object);
};

}  // namespace lh
