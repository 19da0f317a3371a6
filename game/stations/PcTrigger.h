// The spot in the cafe from which the player opens the cafe tablet.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A trigger at the cafe's own PC: the player standing in it gets the action button, whose press opens
// the tablet screen of the UI hub.
class PcTrigger : public Component {
    LH_COMPONENT(PcTrigger, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PcTrigger>& t);
    // The player walking in gets the action button with the tablet as its handler.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out takes the button away.
    void OnTriggerExit(Collider& other) override;
    // Opens the tablet screen.
    void StartPC();
};

}  // namespace lh
