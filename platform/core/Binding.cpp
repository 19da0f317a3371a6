// Running bound method calls.
#include "platform/core/Binding.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace lh {

void Binding::Run(Log& log, const Value& eventValue) const {
    Component* c = target.Get();
    if (c == nullptr) {
        log.Error("bound call of " + method + ": its target is gone");
        return;
    }
    Value result;
    std::string error;
    const bool hasArg = !std::holds_alternative<std::monostate>(argument);
    const bool hasEvent = !std::holds_alternative<std::monostate>(eventValue);
    const Value* arg = hasArg ? &argument : (hasEvent ? &eventValue : nullptr);
    bool ok = false;
    if (arg != nullptr && c->GetType().FindMethod(method, 1) != nullptr) {
        ok = c->CallMethod(method, std::span<const Value>(arg, 1), result, error);
    } else {
        ok = c->CallMethod(method, {}, result, error);
    }
    if (!ok) log.Error("bound call on " + c->GameObject().Path() + ": " + error);
}

void RunBindings(const std::vector<Binding>& bindings, Log& log, const Value& eventValue) {
    for (const Binding& b : bindings) b.Run(log, eventValue);
}

}  // namespace lh
