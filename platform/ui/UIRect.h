// Where an element of a free-layout panel sits and how big it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

class UIPanel;

// The place of one element on its free-layout panel's canvas: its centre (x, y from the canvas's
// top-left corner, or from the centre of the nearest UIRect above it) and its size, in canvas units.
// On a panel with a world camera the centre is where that camera shows the element's object instead.
class UIRect : public Component {
    LH_COMPONENT(UIRect, Component)
  public:
    float x = 0.0f;  // canvas units, right
    float y = 0.0f;  // canvas units, down
    float width = 100.0f;
    float height = 100.0f;

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<UIRect>& t);

    // The free-layout panel this element belongs to (the nearest one at or above it), or null.
    UIPanel* Canvas() const;
    // The centre on a screen of that size, pixels from the top-left corner.
    Vector2 ScreenCentre(const Vector2& viewport) const;
    // The size on a screen of that size, pixels.
    Vector2 ScreenSize(const Vector2& viewport) const;
    // True when a screen point lies inside the element.
    bool Contains(const Vector2& screenPoint, const Vector2& viewport) const;
};

}  // namespace lh
