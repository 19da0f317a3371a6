// The showcase camera: a second view the game places and aims, to look at a purchase while it is put
// in place.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A camera that the game places and aims; it is showing exactly while its object is active (and the
// component enabled). It draws nothing itself: a front end that finds one showing views the world from
// its object's position toward `lookAt`, and goes back to the player's camera once none shows.
class ShowcaseCamera : public Component {
    LH_COMPONENT(ShowcaseCamera, Component)
  public:
    Vector3 lookAt{0.0f, 0.0f, 1.0f};  // world point the view is aimed at
    float fieldOfView = 50.0f;         // degrees, vertical

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ShowcaseCamera>& t);

    // Turns the camera toward a world point and remembers it as the point looked at.
    void Aim(const Vector3& worldPoint);
    // Keeps the camera's own facing: the point looked at becomes one ahead along its forward axis.
    void AimAhead();
    // True while the camera shows (its object active in the hierarchy, the component enabled).
    bool IsShowing() const { return IsActiveAndEnabled(); }
};

}  // namespace lh
