// A slider of the interface (volume, camera sensitivity, a price picker).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// A value between a minimum and a maximum, whole numbers only when asked. Every way of setting it
// clamps it into range (and rounds it to the nearest whole number when wholeNumbers is on); a change
// runs the listeners added at run time, then the calls bound in the scene, each given the new value.
// Setting the value it already has runs nothing. The player's drag (Slide) counts only while the
// slider is live and interactable.
class Slider : public Component {
    LH_COMPONENT(Slider, Component)
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<Binding> onValueChanged;  // each gets the new value when the binding has no argument

    static void Describe(TypeBuilder<Slider>& t);

    // Sets the value (clamped, and rounded for whole numbers); tells everyone only when it changes.
    void SetValue(float newValue);
    // Sets the value (clamped and rounded) without telling anyone.
    void SetValueWithoutNotify(float newValue) { value = Fit(newValue); }
    // The player's drag to a value; false (nothing changes) when not live or not interactable.
    bool Slide(float newValue);
    // Where the value sits between the minimum (0) and the maximum (1); 0 when the range is empty.
    float NormalizedValue() const;
    // Adds a listener that gets the new value on every change.
    void AddListener(std::function<void(float)> listener);
    // Drops every listener added at run time.
    void RemoveAllListeners() { _listeners.clear(); }
    // Greys the slider out or back in.
    void SetInteractable(bool enabled) { interactable = enabled; }

    // Fits the scene's value into range; a minimum above the maximum is an error line.
    void Awake() override;

  private:
    // The value clamped into range and rounded as the slider wants it.
    float Fit(float v) const;

    std::vector<std::function<void(float)>> _listeners;
};

}  // namespace lh
