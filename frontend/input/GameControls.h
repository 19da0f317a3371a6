// The hub's shared buttons and the character controller, as the player's inputs reach them.
#pragma once

#include <vector>

#include "frontend/input/PlayerInput.h"
#include "platform/core/Math.h"

namespace lh {

class Button;
class Component;
class SceneObject;
class ThirdPersonController;
class TypeInfo;
class TypeRegistry;
class World;

// Hands the player's input to the game the way a script would: presses the UI hub's shared buttons and
// feeds the character controller on the object tagged "Player". The hub is read by its field names
// (`_actionButton`, `_doorButton`, `_dropButton`, `_controllerActionButton`, `_joystick`), so buttons
// the hub gains later work without changes here. A key that stands for a button acts only while that
// button is shown and can be pressed.
class GameControls {
  public:
    // The registry names the hub's type, so the desktop needs none of the game's headers for it.
    explicit GameControls(const TypeRegistry& registry);

    // The shared button an action stands for, when it is shown and pressable; null when it is hidden,
    // greyed out, or the hub has none.
    Button* ShownButton(World& world, SharedButton action) const;
    // A key or pad button went down. Presses the action's shared button while it is shown; without a
    // hub button Drop taps the controller's drop instead. True when something was pressed.
    bool Trigger(World& world, SharedButton action);
    // Holds or releases Attack (the swing and the extinguisher's spray together) or Sprint on the
    // controller. The swing waits while the hub hides the controller's own action button, when it has
    // one; the spray has no button and always follows.
    void SetHeld(World& world, HeldAction action, bool held);
    // The walking direction in world x/z, magnitude up to 1. The character stands while the hub hides
    // its on-screen joystick (a full-screen menu is up).
    void SetMove(World& world, const Vector2& worldXZ);

    // The character under the player's control, or null (no player in this scene).
    ThirdPersonController* Controller(World& world) const;
    // Shown buttons that a key presses, with the action, for the key hints on screen.
    std::vector<std::pair<const Button*, SharedButton>> Shortcuts(World& world) const;

  private:
    // The scene's hub component, or null.
    Component* Hub(World& world) const;
    // The object a hub field refers to; null when the hub, the field or its target is missing.
    SceneObject* HubObject(World& world, const char* field) const;
    // The button on (or under) the object a hub field refers to, or null.
    Button* HubButton(World& world, const char* field) const;
    // True unless the hub names an object in `field` and that object is hidden.
    bool AllowedBy(World& world, const char* field) const;
    // A shown, pressable button bound to the hub's pause call, or null.
    Button* PauseButton(World& world) const;

    const TypeInfo* _hubType = nullptr;
};

}  // namespace lh
