// Hands the pointer to the elements of free-layout panels: touches, drags and presses.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace lh {

class Button;
class PointerEvents;
class SceneObject;
class UIPanel;

// Reads the PointerState before each frame's updates and acts like a finger on the shown free-layout
// panels. The element under the pointer is the topmost one (highest panel order; within a panel, the
// last drawn) that catches the pointer: one with a UIRect and an Image that is a raycast target, or a
// Button. Its events go to the nearest PointerEvents at or above it on its panel:
//
//   the button goes down   → Enter and Down on the element under it
//   the pointer moves      → Drag on the element pressed, then Exit and Enter as the element under the
//                            pointer changes (so a dragged element that lets the pointer through finds
//                            what lies beneath it)
//   the button comes up    → Up, and EndDrag after a drag, on the element pressed; Exit on the one
//                            under it; a Button pressed and released on the same element is pressed
//
// As on a touch screen, nothing is entered while the button is up. An element that catches the pointer
// without any events or button (a cover image) takes the press and does nothing with it.
class PointerDispatcher : public Service {
  public:
    void EarlyUpdate(World& world) override;

    // The element under a screen point, or null.
    static SceneObject* HitTest(const World& world, const Vector2& screenPoint, const Vector2& viewport);
    // True while the button is down on a free-layout panel.
    bool IsTouching() const { return _down; }

  private:
    void Press(World& world, const Vector2& at, const Vector2& viewport);
    void Move(World& world, const Vector2& at, const Vector2& viewport);
    void Release(World& world, const Vector2& at, const Vector2& viewport);
    void Hover(PointerEvents* events);

    bool _down = false;
    Vector2 _last{0.0f};
    Ref<SceneObject> _pressed;       // the element the button went down on
    Ref<PointerEvents> _dragTarget;  // its events
    Ref<PointerEvents> _hovered;     // the events of the element under the finger
};

}  // namespace lh
