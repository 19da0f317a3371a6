// The desktop's controls in one table: which key and pad button does what, shown by the help overlay.
#pragma once

#include <array>
#include <optional>

#include "frontend/input/PlayerInput.h"

namespace lh {

// What the player can ask for besides walking, in the order the help overlay lists them.
enum class InputAction {
    Move,    // walk, relative to the camera
    Sprint,  // held: run flat out while stamina lasts
    Orbit,   // turn the camera round the player
    Zoom,    // camera closer or further
    Action,  // the hub's shared action button
    Door,    // the hub's door button
    Attack,  // held: swing, or spray while holding the extinguisher
    Drop,    // put down what the player carries
    Focus,   // move the frame between the buttons of a dialog or prompt
    Press,   // press the framed button
    Back,    // the topmost dialog's way out (its Close, Back, Decline or Resume)
    Pause,   // the hub's pause button (or the desktop's own pause)
    CapturePointer,
    Help,
    Statistics,  // the statistics window
    Fullscreen,
    Autoplay,  // hand control to the bot, or take it back
};

// One row of the controls table.
struct InputBinding {
    InputAction action;
    const char* keys;     // keyboard and mouse
    const char* gamepad;  // SDL game-controller names; "" when the pad has none
    const char* does;
};

// The whole mapping. Keys that stand for an on-screen button act only while that button is shown and
// can be pressed, exactly as a click on it would.
inline constexpr std::array<InputBinding, 17> kInputBindings{{
    {InputAction::Move, "W A S D / arrow keys", "left stick", "walk (relative to the camera)"},
    {InputAction::Sprint, "Shift (hold)", "left shoulder / left stick press", "sprint"},
    {InputAction::Orbit, "right mouse drag", "right stick", "turn the camera"},
    {InputAction::Zoom, "mouse wheel", "", "zoom in and out"},
    {InputAction::Action, "E", "A", "the action button (collect, use, sit...)"},
    {InputAction::Door, "F", "B", "the door button (with no dialog open)"},
    {InputAction::Attack, "Space (hold)", "X", "attack / spray"},
    {InputAction::Drop, "Q", "Y", "drop what you carry"},
    {InputAction::Focus, "arrow keys (dialog open)", "d-pad", "move between the buttons on screen"},
    {InputAction::Press, "Enter", "A (no action button)", "press the framed button"},
    {InputAction::Back, "Esc", "B", "close the topmost dialog"},
    {InputAction::Pause, "Esc", "Start", "pause (with no dialog open)"},
    {InputAction::CapturePointer, "Tab", "", "mouse look on / off (Esc also frees the mouse)"},
    {InputAction::Help, "H / F1", "Back", "show or hide this help"},
    {InputAction::Statistics, "G", "right shoulder", "show or hide the statistics (cash, stations, rating)"},
    {InputAction::Fullscreen, "F11", "", "fullscreen on / off"},
    {InputAction::Autoplay, "F8", "right stick press", "autoplay: the bot plays / you take over"},
}};

// The row for an action.
constexpr const InputBinding& BindingFor(InputAction action) {
    for (const InputBinding& binding : kInputBindings) {
        if (binding.action == action) return binding;
    }
    return kInputBindings[0];
}

// The hub's shared button a desktop action stands for, when it stands for one.
constexpr std::optional<SharedButton> SharedButtonFor(InputAction action) {
    switch (action) {
        case InputAction::Action:
            return SharedButton::Action;
        case InputAction::Door:
            return SharedButton::Door;
        case InputAction::Drop:
            return SharedButton::Drop;
        case InputAction::Pause:
            return SharedButton::Pause;
        default:
            return std::nullopt;
    }
}

// The desktop action whose keys press a shared button.
constexpr InputAction ActionFor(SharedButton action) {
    switch (action) {
        case SharedButton::Action:
            return InputAction::Action;
        case SharedButton::Door:
            return InputAction::Door;
        case SharedButton::Drop:
            return InputAction::Drop;
        case SharedButton::Pause:
            return InputAction::Pause;
    }
    return InputAction::Action;
}

}  // namespace lh
