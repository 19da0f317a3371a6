// The spot in the cafe that offers the cafe upgrade dialog.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A trigger: the player standing in it gets the action button, whose press opens the UI hub's cafe
// upgrade dialog.
class CafeUpgrader : public Component {
    LH_COMPONENT(CafeUpgrader, Component)
  public:
    // Lists the methods called by name.
    static void Describe(TypeBuilder<CafeUpgrader>& t);
    // The player walking in gets the action button.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out takes it away.
    void OnTriggerExit(Collider& other) override;

  private:
    // The action: the upgrade dialog, and the button goes.
    void ShowCafeUpgragePanel();
};

}  // namespace lh
