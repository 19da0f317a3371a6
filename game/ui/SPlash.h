// The splash scene's timer: the title picture stays up while the main menu loads behind it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Starts loading the main menu in the background one frame after the splash appears and lets it in
// only after kHold seconds, so the splash always stays up that long however fast the menu loads.
class SPlash : public Component {
    LH_COMPONENT(SPlash, Component)
  public:
    static constexpr double kHold = 8.0;  // s of game time the splash stays up at least

    bool sceneLoading = false;  // the main menu's load has been started

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<SPlash>& t);
    // Starts the load, once.
    void Awake() override;
    // Waits a frame, loads the main menu held back, waits kHold seconds, lets it in.
    Routine LoadMenu();
};

}  // namespace lh
