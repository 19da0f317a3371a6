// Applying the player's inputs to the world: the hub's buttons, the character, the UI elements and the
// pointer.
#include "frontend/input/InputLayer.h"

#include "frontend/input/Overloaded.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace lh {
namespace {

// Carries out one player input on the session's world and reports what became of it. Apply and
// ApplyTo share one path: the observer, if set, hears of the input first, then Run picks the
// handler for the input's kind and returns an InputOutcome. Handlers for the character go through
// the shared GameControls, while those for UI elements find their target from a live component or
// from a path. Applied is the default outcome, and the small helpers here build the refused and
// missing ones with their reason. Describe stands apart: it only turns an input into text and
// touches no world.
InputOutcome Refused(std::string why) {
    return {InputStatus::Refused, std::move(why)};
}
InputOutcome Missing(std::string why) {
    return {InputStatus::Missing, std::move(why)};
}

// Gives the word used in messages and in Describe. The switch has no default, so compilers that
// check enum switches can warn when a button is added without a name; a value outside the enum
// falls through to "?".
const char* ActionName(SharedButton action) {
    switch (action) {
        case SharedButton::Action:
            return "action";
        case SharedButton::Door:
            return "door";
        case SharedButton::Drop:
            return "drop";
        case SharedButton::Pause:
            return "pause";
    }
    return "?";
}

// These words go into Describe's text only. Recordings have their own name tables in
// ReplayFile.cpp, so changing a word here does not change the recording format.
const char* ControllerName(ControllerInput input) {
    switch (input) {
        case ControllerInput::Attack:
            return "attack";
        case ControllerInput::Spray:
            return "spray";
        case ControllerInput::Sprint:
            return "sprint";
        case ControllerInput::Drop:
            return "drop";
    }
    return "?";
}

const char* PointerKindName(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Drag:
            return "drag";
        case PointerEventKind::EndDrag:
            return "end-drag";
        case PointerEventKind::Enter:
            return "enter";
        case PointerEventKind::Exit:
            return "exit";
        case PointerEventKind::Down:
            return "down";
        case PointerEventKind::Up:
            return "up";
    }
    return "?";
}

// The element of type T that an input is for: the one handed in while it lives, else the one on the
// object at the path (never one below it: a click names what it lands on).
template <class T>
T* ElementOn(SceneObject* object, Component* element) {
    // The cast gives null both for a null element and for a component of another type, so IsAlive
    // is asked only of a real T. A live component of the wrong type is not an error: the search
    // goes on to the object, which can still hold a T.
    if (auto* exact = dynamic_cast<T*>(element); exact != nullptr && exact->IsAlive()) return exact;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Why an element that exists does not take input.
InputOutcome NotTaking(bool shown, const char* what) {
    // Callers pass IsActiveAndEnabled() after the element has turned the input down. An element
    // that is active must then have been refused for not being interactable: NotTaking(true, "the
    // button") gives "the button is not interactable", and false gives "the button is not active".
    return Refused(std::string(what) + " is " + (shown ? "not interactable" : "not active"));
}

}  // namespace

InputLayer::InputLayer(Session& session) : _session(session), _controls(session.Registry()) {}

InputOutcome InputLayer::Apply(const PlayerInput& input) {
    return ApplyTo(input, nullptr);
}

// The element may be null, and then the path decides. A pointer that is given gets asked whether
// it is alive, so its memory must still be valid even if the component has been destroyed in the
// game.
InputOutcome InputLayer::ApplyTo(const PlayerInput& input, Component* element) {
    // This runs before Run so that refused and missing inputs are reported too, under the frame
    // count as it was before the input took effect. The test is needed because calling an empty
    // std::function throws.
    if (_observer) _observer(_session.GetWorld().GetTime().frameCount, input);
    return Run(input, element);
}

// Writes `out` only when nothing is found. The UI handlers count on that pairing: a null object
// means `out` already holds the reason to return.
SceneObject* InputLayer::At(const std::string& path, InputOutcome& out) const {
    SceneObject* object = _session.GetWorld().FindPath(path);
    if (object == nullptr) out = Missing("nothing at " + path);
    return object;
}

InputOutcome InputLayer::Run(const PlayerInput& input, Component* element) {
    World& world = _session.GetWorld();
    // A UI input aimed at a live element needs no lookup; otherwise its path names it.
    auto find = [&](const std::string& path, InputOutcome& out) -> SceneObject* {
        // A live element wins even when the path names another object, which keeps two objects
        // with the same path apart. In this case `out` is left alone and the path is not looked
        // up.
        if (element != nullptr && element->IsAlive()) return &element->GameObject();
        return At(path, out);
    };
    // std::visit needs a handler for every kind in PlayerInput and the same return type from all
    // of them. A new kind therefore fails to compile until it is handled here and in Describe.
    return std::visit(
        Overloaded{
            [&](const input::Move& in) {
                // The player is looked up first only to report its absence; the move itself goes
                // through the hub's controls and gives no result to pass on.
                if (_controls.Controller(world) == nullptr) return Missing("no player to move");
                _controls.SetMove(world, in.worldXZ);
                return InputOutcome{};
            },
            [&](const input::Trigger& in) {
                // No separate check for a player here: whatever makes Trigger return false is
                // reported as the button not being shown.
                return _controls.Trigger(world, in.action)
                           ? InputOutcome{}
                           : Refused(std::string("the ") + ActionName(in.action) + " button is not shown");
            },
            [&](const input::Hold& in) {
                if (_controls.Controller(world) == nullptr) return Missing("no player to hold for");
                _controls.SetHeld(world, in.action, in.held);
                return InputOutcome{};
            },
            [&](const input::Controller& in) {
                ThirdPersonController* controller = _controls.Controller(world);
                if (controller == nullptr) return Missing("no player");
                // A tap is its own call, while On and Off are one call with a flag: On passes
                // true, Off passes false and so lets the input go.
                if (in.how == ControllerPress::Tap)
                    controller->TapInput(in.input);
                else
                    controller->SetInput(in.input, in.how == ControllerPress::On);
                return InputOutcome{};
            },
            [&](const input::WalkTo& in) {
                ThirdPersonController* controller = _controls.Controller(world);
                if (controller == nullptr) return Missing("no player to walk");
                // A target that can't be reached counts as Missing, not Refused, since no element
                // turned the input down.
                return controller->SetWalkTarget(in.target) ? InputOutcome{} : Missing("no path there");
            },
            [&](const input::Press& in) {
                InputOutcome out;
                SceneObject* object = find(in.path, out);
                Button* button = ElementOn<Button>(object, element);
                // Two different failures meet here. With no object, `out` already says "nothing
                // at" the path; with an object that lacks a Button, the message says so instead.
                // The other UI handlers follow the same pattern.
                if (button == nullptr) return object == nullptr ? out : Missing("no button at " + in.path);
                return button->Press() ? InputOutcome{}
                                       : NotTaking(button->IsActiveAndEnabled(), "the button");
            },
            [&](const input::SetToggle& in) {
                InputOutcome out;
                SceneObject* object = find(in.path, out);
                Toggle* toggle = ElementOn<Toggle>(object, element);
                if (toggle == nullptr) return object == nullptr ? out : Missing("no toggle at " + in.path);
                // A toggle already in the wanted state is left unpressed and the input counts as
                // applied, even if the toggle is hidden or greyed out. Pressing it here would turn
                // it the wrong way.
                if (toggle->isOn == in.on) return InputOutcome{};
                return toggle->Press() ? InputOutcome{}
                                       : NotTaking(toggle->IsActiveAndEnabled(), "the toggle");
            },
            [&](const input::Slide& in) {
                InputOutcome out;
                SceneObject* object = find(in.path, out);
                Slider* slider = ElementOn<Slider>(object, element);
                if (slider == nullptr) return object == nullptr ? out : Missing("no slider at " + in.path);
                return slider->Slide(in.value) ? InputOutcome{}
                                               : NotTaking(slider->IsActiveAndEnabled(), "the slider");
            },
            [&](const input::EnterText& in) {
                InputOutcome out;
                SceneObject* object = find(in.path, out);
                InputField* field = ElementOn<InputField>(object, element);
                if (field == nullptr) return object == nullptr ? out : Missing("no text input at " + in.path);
                // Text that was not taken is not submitted either, so a refused input ends here
                // before Submit.
                if (!field->Type(in.text)) return NotTaking(field->IsActiveAndEnabled(), "the text input");
                if (in.submit) field->Submit();
                return InputOutcome{};
            },
            [&](const input::Pointer& in) {
                // The pointer is a service of the world, not of an element, so a session may run
                // without one, and the input is then Missing.
                auto* pointer = world.GetService<PointerState>();
                if (pointer == nullptr) return Missing("no pointer in this session");
                // The position is set before the button, so a press or release happens at the new
                // spot rather than where the pointer was last.
                pointer->SetPosition(in.at);
                // A plain move leaves the button as it is. Down at one point, At another, then Up
                // thus keeps the button held in between, which is how a drag is made.
                if (in.phase != PointerPhase::At) pointer->SetPrimaryDown(in.phase == PointerPhase::Down);
                return InputOutcome{};
            },
            [&](const input::ElementPointer& in) {
                InputOutcome out;
                SceneObject* object = find(in.path, out);
                PointerEvents* events = ElementOn<PointerEvents>(object, element);
                if (events == nullptr)
                    return object == nullptr ? out : Missing("nothing listens for the pointer at " + in.path);
                bool taken = false;
                switch (in.kind) {
                    case PointerEventKind::Enter:
                        taken = events->PointerEnter();
                        break;
                    case PointerEventKind::Exit:
                        taken = events->PointerExit();
                        break;
                    case PointerEventKind::Down:
                        taken = events->PointerDown();
                        break;
                    case PointerEventKind::Up:
                        // Letting go ends a drag in progress first.
                        if (events->IsDragging()) events->EndDrag();
                        // The outcome is PointerUp's alone; what EndDrag returned for a drag that
                        // was cut off is not looked at.
                        taken = events->PointerUp();
                        break;
                    case PointerEventKind::Drag:
                        // Drag is the one kind here that uses the position; the others tell the
                        // element only that the event happened.
                        taken = events->Drag(in.at);
                        break;
                    case PointerEventKind::EndDrag:
                        taken = events->EndDrag();
                        break;
                }
                return taken ? InputOutcome{} : Refused("the element at " + in.path + " took no pointer");
            },
        },
        input);
}

// Meant for reading, not for parsing back: paths are not quoted, and typed text is shown without
// whether it was submitted. ReplayEventText writes the form that can be read again.
std::string Describe(const PlayerInput& input) {
    return std::visit(
        Overloaded{
            [](const input::Move& in) {
                // The input's y is the world's z, so it goes in the third place: (0.5, -1) is
                // shown as the vector (0.5, 0, -1).
                return "move " + ToText(Value(Vector3(in.worldXZ.x, 0.0f, in.worldXZ.y)));
            },
            [](const input::Trigger& in) { return std::string("trigger ") + ActionName(in.action); },
            [](const input::Hold& in) {
                return std::string("hold ") + (in.action == HeldAction::Sprint ? "sprint" : "attack") +
                       (in.held ? " on" : " off");
            },
            [](const input::Controller& in) {
                return std::string("input ") + ControllerName(in.input) +
                       (in.how == ControllerPress::Tap  ? " tap"
                        : in.how == ControllerPress::On ? " on"
                                                        : " off");
            },
            [](const input::WalkTo& in) { return "walk " + ToText(Value(in.target)); },
            [](const input::Press& in) { return "press " + in.path; },
            [](const input::SetToggle& in) { return "toggle " + in.path + (in.on ? " on" : " off"); },
            [](const input::Slide& in) { return "slide " + in.path + " " + ToText(Value(in.value)); },
            [](const input::EnterText& in) { return "type " + in.path + " " + in.text; },
            [](const input::Pointer& in) {
                const char* phase = in.phase == PointerPhase::Down ? "down"
                                    : in.phase == PointerPhase::Up ? "up"
                                                                   : "at";
                // Screen positions are shown through the same vector text, with a zero z that
                // carries no meaning.
                return std::string("pointer ") + phase + " " + ToText(Value(Vector3(in.at.x, in.at.y, 0.0f)));
            },
            [](const input::ElementPointer& in) {
                return std::string("element ") + PointerKindName(in.kind) + " " + in.path;
            },
        },
        input);
}

}  // namespace lh
