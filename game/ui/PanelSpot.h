// A spot in the world whose action button opens a panel (the fight club's entry, the restaurant's
// counter).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A trigger volume (a collider with isTrigger on the same object): the player walking in gets the
// shared action button, whose press shows `_panel`; walking out takes the button away. Hidden or
// disabled while the player stands in it, it takes its button away too, so no prompt outlives it.
class PanelSpot : public Component {
    LH_COMPONENT(PanelSpot, Component)
  public:
    Ref<SceneObject> _panel;  // what the action button opens

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PanelSpot>& t);
    // The player walking in gets the action button.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out takes the button away.
    void OnTriggerExit(Collider& other) override;
    // Switched off with the player inside: takes the button away.
    void OnDisable() override;
    // Shows the panel.
    void OpenPanel();

  private:
    // Shows the action button with this spot's handler.
    void Offer();
    // Takes the button away if this spot raised it.
    void Withdraw();

    bool _offered = false;  // the action button shown is this spot's
};

}  // namespace lh
