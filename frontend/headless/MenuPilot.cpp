// Pressing through the title menu.
#include "frontend/headless/MenuPilot.h"

#include "frontend/input/InputLayer.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace lh {

namespace {
// Finds a button by what its click would call, not by its label: the first pressable one with a
// binding whose live target has this type name and method. Null when none is up.
Button* ShownButtonCalling(World& world, const std::string& type, const std::string& method) {
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (!button->IsPressable()) continue;
        for (const Binding& binding : button->onClick) {
            const Component* target = binding.target.Get();
            if (target != nullptr && binding.method == method && target->GetType().name == type)
                return button;
        }
    }
    return nullptr;
}
}  // namespace

void MenuPilot::Step(World& world, InputLayer& inputs) {
    if (Done()) return;
    const PressStep& step = _steps[_next];
    Button* button = ShownButtonCalling(world, step.type, step.method);
    const double now = world.GetTime().time;
    if (button == nullptr) {
        _shownSince = -1.0;
        return;
    }
    // A negative _shownSince means the button wasn't up last step, so its waiting time starts now.
    if (_shownSince < 0.0) _shownSince = now;
    // The tiny 1e-9 absorbs rounding in the time, which could otherwise put the press off by a
    // frame.
    if (now - _shownSince + 1e-9 < kLook) return;
    world.GetLog().Info("headless: pressing the menu's " + step.method + " button");
    inputs.ApplyTo(input::Press{button->GameObject().Path()}, button);
    ++_next;
    // The next button has to be up for kLook of its own.
    _shownSince = -1.0;
}

}  // namespace lh
