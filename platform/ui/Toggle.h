// An on/off switch of the interface (sound on, music on, auto-restock).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// A switch with a state. Changing the state runs the listeners added at run time, then the calls bound
// in the scene, each given the new state; setting the state it already has runs nothing. The game sets
// the state with SetIsOn whatever the switch looks like; the player's click (Press) counts only while
// the switch is live and interactable.
class Toggle : public Component {
    LH_COMPONENT(Toggle, Component)
  public:
    bool isOn = false;
    bool interactable = true;
    std::vector<Binding> onValueChanged;  // each gets the new state when the binding has no argument

    static void Describe(TypeBuilder<Toggle>& t);

    // Sets the state; tells the listeners and bindings only when it changes.
    void SetIsOn(bool value);
    // Sets the state without telling anyone (restoring saved settings).
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    // The player's click: flips the state; false (nothing changes) when not live or not interactable.
    bool Press();
    // Adds a listener that gets the new state on every change.
    void AddListener(std::function<void(bool)> listener);
    // Drops every listener added at run time.
    void RemoveAllListeners() { _listeners.clear(); }
    // Greys the widget out or back in.
    void SetInteractable(bool value) { interactable = value; }

  private:
    std::vector<std::function<void(bool)>> _listeners;
};

}  // namespace lh
