// A camera placed in the scene: a fixed view the game switches to (a puzzle board, a close-up), with
// conversions between screen points and world points.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// A perspective camera at its object, looking along the object's +z with its +y up and +x to the right
// of the picture. It is showing exactly while it is live (object active, component enabled): a front
// end that finds one showing draws the world through it instead of the player's view. Screen points are
// in pixels from the top-left corner of a viewport of the given size.
class SceneCamera : public Component {
    LH_COMPONENT(SceneCamera, Component)
  public:
    float fieldOfView = 50.0f;  // degrees, vertical
    float nearClip = 0.05f;     // m

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<SceneCamera>& t);

    // True while the camera shows.
    bool IsShowing() const { return IsActiveAndEnabled(); }
    // Where a world point appears on the screen (x, y in pixels) and how far in front of the camera it
    // lies (z, m along the view); z is 0 or less for a point behind the camera.
    Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& viewport) const;
    // The world point at a screen point (x, y in pixels) and a depth (z, m in front of the camera).
    Vector3 ScreenToWorldPoint(const Vector3& screen, const Vector2& viewport) const;
    // World size of one screen pixel at a depth in front of the camera, m.
    float WorldPerPixel(float depth, const Vector2& viewport) const;
};

}  // namespace lh
