// Switch state changes.
#include "platform/ui/Toggle.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(Toggle)

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Method("Press", &Toggle::Press)
        .Method("SetInteractable", &Toggle::SetInteractable);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    const auto listeners = _listeners;
    const auto bindings = onValueChanged;
    for (const auto& listener : listeners) listener(value);
    RunBindings(bindings, GetWorld().GetLog(), Value(value));
}

bool Toggle::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetIsOn(!isOn);
    return true;
}

void Toggle::AddListener(std::function<void(bool)> listener) {
    if (listener) _listeners.push_back(std::move(listener));
}

}  // namespace lh
