// The gameplay scene's UI hub, as far as the cafe door and the cash ledger use it: the door button with
// its one-shot handler and the cash acknowledgement panel.
#pragma once

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// Raises the shared buttons that world objects ask for and runs the handler they hand over once, when
// the button is pressed. A world object never owns a button; it asks the hub.
class UIManager : public Component {
    LH_COMPONENT(UIManager, Component)
  public:
    // The gameplay scene's hub; the first one stays, later ones remove themselves.
    static inline Ref<UIManager> i;

    // The door button, shown while the player stands at the door.
    Ref<SceneObject> _doorButton;
    // The panel that acknowledges cash received outside play, and its amount line.
    Ref<SceneObject> _acknowledge;
    Ref<Text> __acknowledgeText;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<UIManager>& t);
    // Registers as the scene's hub unless one is already there.
    void Awake() override;
    // Shows or hides the door button and keeps `callback` (replacing any held one) for the next press.
    void ShowDoorButton(bool v, Interatcions callback);
    // The door button: runs the held handler once and forgets it.
    void DoorInteraction();
    // Shows the acknowledgement panel with the amount in decimal.
    void ShowAcknowdePanel(int cash);

  private:
    // The one handler that the door button (and later the action button) runs.
    Interatcions simpleInteract;
};

}  // namespace lh
