// A window or panel of the game's interface, as the desktop front end lays it out.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

class SceneCamera;

// Where a panel sits on the screen.
enum class PanelAnchor {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Fullscreen
};

// Marks an object as one panel of the interface (the shop, the PC upgrade window, the pause menu).
// The panel shows while its object is active; the UI elements under it are laid out in child order.
//
// A free-layout panel instead places each element where its UIRect says, on a canvas of
// canvasWidth × canvasHeight units scaled to fit the screen and centred on it; its pointer presses,
// drags and touches go to the element under the pointer (see PointerDispatcher). With a world camera,
// the elements are objects in the world seen through that camera: each one's screen place is where
// the camera shows its object.
class UIPanel : public Component {
    LH_COMPONENT(UIPanel, Component)
  public:
    std::string title;                         // shown in the panel's title bar; empty = no title bar
    PanelAnchor anchor = PanelAnchor::Center;  // in scene files as a number, in the order above
    int order = 0;                             // draw order: higher draws on top
    bool modal = false;                        // blocks input to the panels under it while shown
    bool freeLayout = false;                   // elements at their UIRects instead of stacked
    float canvasWidth = 1280.0f;               // free layout: the canvas the UIRects are in, units
    float canvasHeight = 720.0f;
    Ref<SceneCamera> worldCamera;  // free layout: elements are world objects seen by it

    static void Describe(TypeBuilder<UIPanel>& t);

    // Shows the panel by activating its object.
    void Show();
    // Hides the panel by deactivating its object.
    void Hide();
    // True while the panel's object is active in the hierarchy.
    bool IsShown() const;
    // Screen pixels per canvas unit on a screen of that size (free layout).
    float CanvasScale(const Vector2& viewport) const;
    // Where the canvas's top-left corner is on a screen of that size, pixels (free layout).
    Vector2 CanvasOrigin(const Vector2& viewport) const;
};

}  // namespace lh
