// Everything a player can do to the game, as values: the one form in which the desktop's keys, mouse and
// pad, a scenario script's input commands and the autoplay bot all reach it.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Math.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/ui/PointerEvents.h"

namespace lh {

// The hub's shared on-screen buttons that a key or pad button stands for.
enum class SharedButton { Action, Door, Drop, Pause };
// What the player holds down on the character through the hub (its attack button gates the swing).
enum class HeldAction { Sprint, Attack };
// How a script drives one of the character's own inputs directly.
enum class ControllerPress { On, Off, Tap };
// The primary pointer: moved only, pressed, or released (screen pixels from the top-left).
enum class PointerPhase { At, Down, Up };

// One input, each kind a plain struct. A UI element is named by its object's path from a root
// ("HUD/PcShop/Catalogue/Buy"), so an input can be written down and applied again in a later run.
namespace input {

// The walking direction in world x/z, magnitude up to 1 (keys or stick, turned by the camera).
struct Move {
    Vector2 worldXZ;
};
// A key or pad button for a shared hub button went down.
struct Trigger {
    SharedButton action;
};
// A held key or pad button, through the hub's gates.
struct Hold {
    HeldAction action;
    bool held = false;
};
// One of the character's inputs set or tapped directly, as a script's `input` does.
struct Controller {
    ControllerInput input;
    ControllerPress how = ControllerPress::Tap;
};
// Walk the character along a path to a point in the world.
struct WalkTo {
    Vector3 target;
};
// A click on the button on (or under) an object.
struct Press {
    std::string path;
};
// A toggle turned on or off (a click when it is the other way; nothing when it already is).
struct SetToggle {
    std::string path;
    bool on = false;
};
// A slider dragged to a value.
struct Slide {
    std::string path;
    float value = 0.0f;
};
// Text typed into a text input, then submitted (Enter, or leaving the field) when `submit`.
struct EnterText {
    std::string path;
    std::string text;
    bool submit = true;
};
// The primary pointer moved, went down or came up.
struct Pointer {
    PointerPhase phase = PointerPhase::At;
    Vector2 at;
};
// The pointer over a UI element that listens for it (entered, left, down, dragged to `at`, let go:
// letting go ends a drag in progress too).
struct ElementPointer {
    std::string path;
    PointerEventKind kind = PointerEventKind::Enter;
    Vector2 at;
};

}  // namespace input

using PlayerInput =
    std::variant<input::Move, input::Trigger, input::Hold, input::Controller, input::WalkTo, input::Press,
                 input::SetToggle, input::Slide, input::EnterText, input::Pointer, input::ElementPointer>;

}  // namespace lh
