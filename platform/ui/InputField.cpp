// Text entry: the character limit and edit events.
#include "platform/ui/InputField.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(InputField)

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Method("Type", &InputField::Type)
        .Method("Submit", &InputField::Submit)
        .Method("SetInteractable", &InputField::SetInteractable);
}

void InputField::Awake() {
    text = Limit(std::move(text));
}

std::string InputField::Limit(std::string value) const {
    if (characterLimit <= 0) return value;
    // Count characters by their lead bytes: UTF-8 continuation bytes look like 10xxxxxx.
    int characters = 0;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const auto byte = static_cast<unsigned char>(value[k]);
        if ((byte & 0xC0U) == 0x80U) continue;
        if (characters == characterLimit) {
            value.resize(k);
            break;
        }
        ++characters;
    }
    return value;
}

void InputField::SetText(std::string value) {
    value = Limit(std::move(value));
    if (value == text) return;
    text = std::move(value);
    const auto listeners = _changeListeners;
    const auto bindings = onValueChanged;
    const std::string now = text;
    for (const auto& listener : listeners) listener(now);
    RunBindings(bindings, GetWorld().GetLog(), Value(now));
}

bool InputField::Type(std::string value) {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetText(std::move(value));
    return true;
}

void InputField::Submit() {
    const auto listeners = _endListeners;
    const auto bindings = onEndEdit;
    const std::string now = text;
    for (const auto& listener : listeners) listener(now);
    RunBindings(bindings, GetWorld().GetLog(), Value(now));
}

void InputField::AddValueChangedListener(std::function<void(const std::string&)> listener) {
    if (listener) _changeListeners.push_back(std::move(listener));
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> listener) {
    if (listener) _endListeners.push_back(std::move(listener));
}

void InputField::RemoveAllListeners() {
    _changeListeners.clear();
    _endListeners.clear();
}

}  // namespace lh
