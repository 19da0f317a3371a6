// A window or panel of the game's interface, as the desktop front end lays it out.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lh {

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
class UIPanel : public Component {
    LH_COMPONENT(UIPanel, Component)
  public:
    std::string title;                         // shown in the panel's title bar; empty = no title bar
    PanelAnchor anchor = PanelAnchor::Center;  // in scene files as a number, in the order above
    int order = 0;                             // draw order: higher draws on top
    bool modal = false;                        // blocks input to the panels under it while shown

    static void Describe(TypeBuilder<UIPanel>& t);

    // Shows the panel by activating its object.
    void Show();
    // Hides the panel by deactivating its object.
    void Hide();
    // True while the panel's object is active in the hierarchy.
    bool IsShown() const;
};

}  // namespace lh
