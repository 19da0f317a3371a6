// Slider values: range, rounding and change events.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(Slider)

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("Slide", &Slider::Slide)
        .Method("NormalizedValue", &Slider::NormalizedValue)
        .Method("SetInteractable", &Slider::SetInteractable);
}

void Slider::Awake() {
    if (minValue > maxValue) {
        LogError(fmt::format("Slider on {}: minValue {} is above maxValue {}; the two are swapped",
                             GameObject().Path(), minValue, maxValue));
        std::swap(minValue, maxValue);
    }
    // A scene may start the value anywhere; it shows, and reads, as the slider would hold it.
    value = Fit(value);
}

float Slider::Fit(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding may step outside a range with fractional ends (0.5..2.5): stay inside.
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);
    }
    return v;
}

void Slider::SetValue(float newValue) {
    const float fitted = Fit(newValue);
    if (fitted == value) return;
    value = fitted;
    const auto listeners = _listeners;
    const auto bindings = onValueChanged;
    for (const auto& listener : listeners) listener(fitted);
    RunBindings(bindings, GetWorld().GetLog(), Value(fitted));
}

bool Slider::Slide(float newValue) {
    if (!interactable || !IsActiveAndEnabled()) return false;
    SetValue(newValue);
    return true;
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.0f) return 0.0f;
    return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) _listeners.push_back(std::move(listener));
}

}  // namespace lh
