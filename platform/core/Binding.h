// A call of a named method on a component, set in a scene file: what buttons, toggles and other UI
// events run.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace lh {

class Log;

// One method call bound in the scene: {"target": "Path:Type", "method": "Name", "arg": 3}. The argument
// is optional (int, float, bool or text); UI events that carry a value (a toggle's state, a slider's
// value) pass it when the binding has no argument of its own and the method takes one.
struct Binding {
    Ref<Component> target;
    std::string method;
    Value argument;  // monostate when none

    // Calls the method; an absent target or a method that does not fit is an error line, not a crash.
    void Run(Log& log, const Value& eventValue = Value()) const;
};

// Runs every binding of a list in order.
void RunBindings(const std::vector<Binding>& bindings, Log& log, const Value& eventValue = Value());

}  // namespace lh
