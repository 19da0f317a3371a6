// A button of the interface: pressed by the player (through the desktop) or by a script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// A pressable button. A press runs the listeners the game added at run time, in the order they were
// added, then the calls bound in the scene, in list order. A button that is hidden (its object
// inactive), switched off, or not interactable ignores presses.
class Button : public Component {
    LH_COMPONENT(Button, Component)
  public:
    bool interactable = true;
    std::vector<Binding> onClick;
    std::string label;  // shown on the button when it has no child Text

    static void Describe(TypeBuilder<Button>& t);

    // Presses the button; false (and nothing runs) when it is not live or not interactable.
    bool Press();
    // Adds a listener that runs on every press, after the ones added before it.
    void AddListener(std::function<void()> listener);
    // Drops every listener added at run time; the scene's bound calls stay.
    void RemoveAllListeners();
    // Greys the button out or back in.
    void SetInteractable(bool value) { interactable = value; }
    // True when a press would do something now.
    bool IsPressable() const { return interactable && IsActiveAndEnabled(); }

  private:
    std::vector<std::function<void()>> _listeners;
};

}  // namespace lh
