// The connectivity watch: a notice while the device is offline.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Lives for the whole run from the splash scene on and looks at the device's reachability at once and
// then every checkInterval seconds of real time (so also while the game is paused). It logs each change
// and keeps the no-internet panel up while offline, bringing it back at the next look if the player
// closed it. One watch per run: a second copy removes itself.
class InternetCheck : public Component {
    LH_COMPONENT(InternetCheck, Component)
  public:
    // The run's watch.
    static inline Ref<InternetCheck> i;

    Ref<SceneObject> _internetUI;          // the no-internet panel
    float checkInterval = 5.0f;            // s of real time between two looks
    bool previousConnectionStatus = true;  // reachability at the last change

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<InternetCheck>& t);
    // Becomes the run's watch and survives scene loads (or removes itself when there is one).
    void Awake() override;
    // Starts looking.
    void Start() override;
    // Looks at the reachability every checkInterval seconds, for as long as the watch lives.
    Routine CheckInternet();
};

}  // namespace lh
