// Button presses.
#include "platform/ui/Button.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("label", &Button::label)
        .Method("Press", &Button::Press)
        .Method("SetInteractable", &Button::SetInteractable)
        .Method("RemoveAllListeners", &Button::RemoveAllListeners);
}

bool Button::Press() {
    if (!IsPressable()) return false;
    // A listener may add or drop listeners, rebind the button or destroy it (destroying waits for the
    // end of the frame): run what was there when the press began.
    const std::vector<std::function<void()>> listeners = _listeners;
    const std::vector<Binding> bindings = onClick;
    Log& log = GetWorld().GetLog();
    for (const auto& listener : listeners) listener();
    RunBindings(bindings, log);
    return true;
}

void Button::AddListener(std::function<void()> listener) {
    if (listener) _listeners.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

}  // namespace lh
