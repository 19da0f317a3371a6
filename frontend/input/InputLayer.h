// Where every player input enters the game: one call per input, at one point of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frontend/input/GameControls.h"
#include "frontend/input/PlayerInput.h"

namespace lh {

class Component;
class Session;

// What became of an input.
enum class InputStatus {
    Applied,  // the game took it
    Refused,  // the element is there but hidden, greyed out or not listening (a click on nothing)
    Missing,  // nothing at that path, no player, or no path to walk
};

struct InputOutcome {
    InputStatus status = InputStatus::Applied;
    std::string why;  // for a refused or missing input: what was wrong ("the button is not active")
    bool Applied() const { return status == InputStatus::Applied; }
};

// Applies player inputs to a session's world. Inputs are applied between frames: everything applied
// before Session::Step is what that step sees, as if it came in with the frame's events. Every input,
// taken or not, is handed to the observer first with the number of the frame it comes before
// (Time::frameCount of the frame about to run), so a recording of them replays the same session.
//
// The desktop, scenario scripts and the autoplay bot each own one and give the game nothing else.
class InputLayer {
  public:
    using Observer = std::function<void(std::int64_t frame, const PlayerInput& input)>;

    // The session must outlive the layer.
    explicit InputLayer(Session& session);

    // Applies one input now.
    InputOutcome Apply(const PlayerInput& input);
    // Applies a UI input to the very element it was made for when that still lives (the desktop knows
    // which widget was clicked even when two objects share a path); otherwise by its path.
    InputOutcome ApplyTo(const PlayerInput& input, Component* element);

    // Sees every input before it is applied; none by default.
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    // The hub's buttons and the character, for reading what a key would do (hints, shown buttons).
    GameControls& Controls() { return _controls; }

  private:
    InputOutcome Run(const PlayerInput& input, Component* element);
    // The object at an absolute path, or null with `out` saying so.
    SceneObject* At(const std::string& path, InputOutcome& out) const;

    Session& _session;
    GameControls _controls;
    Observer _observer;
};

// A readable name for an input kind and what it names ("press HUD/ActionButton"), for logs and errors.
std::string Describe(const PlayerInput& input);

}  // namespace lh
