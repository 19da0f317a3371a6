// What happens when the player's character dies: the died panel, and the paid or watched respawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ThirdPersonController;

// The gameplay scene's death handler, found by type. The player's death shows the UI hub's died panel;
// its respawn button pays 500 (or, short of that, asks for a rewarded video), then shows an
// interstitial if one is ready and loads the gameplay scene again, which spawns the player afresh. It
// also shows the character's own action button while the character stands in an action area.
class OnPlayerDied : public Component {
    LH_COMPONENT(OnPlayerDied, Component)
  public:
    // What a respawn costs, cash.
    static constexpr int kRespawnPrice = 500;

    bool onRespawning = false;  // a respawn has been asked for in this scene

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<OnPlayerDied>& t);
    // Listens to the player's death and action areas once a player is there (it is spawned after the
    // scene loads).
    void Update() override;
    // Lets the death panel's respawn button on the UI hub reach this while it is live.
    void OnEnable() override;
    void OnDisable() override;

    // The player died: shows the died panel.
    void OnPlayerDiedM();
    // The died panel's respawn: pays 500 and respawns, or asks for a rewarded video that respawns.
    void ResPawn();
    // An interstitial if one is ready, then the gameplay scene again.
    void FixPlayer();
    // Shows or hides the character's own action button.
    void ShowActionButtonState(bool state);

  private:
    Ref<ThirdPersonController> _watchedPlayer;
    bool _videoAsked = false;  // a respawn video's completion waits at the ad manager
};

}  // namespace lh
