// The main menu's character browser: one display model per roster character, buying and picking.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// Shows one display model at a time. Next and previous wrap round the roster; the buy button picks an
// unlocked character or pays 4000 for a locked one (with less cash nothing happens here), and the video
// button asks for a rewarded video towards it: four unlock it. The pick is saved at once and decides
// which character the gameplay scene spawns.
class PlayerSelection : public Component {
    LH_COMPONENT(PlayerSelection, Component)
  public:
    static constexpr float kVfxShown = 0.8f;  // s the sparkle stays up after a model comes in

    std::vector<Ref<SceneObject>> _players;  // one display model per character, in roster order
    Ref<SceneObject> _vfx;                   // the sparkle played when a model comes in
    int _selectedPlayer = 0;                 // the selected character
    int _playerEnable = 0;                   // the character on display
    Ref<Text> _price;                        // "Select" or "4000$"; its first child is the price's icon
    bool _videoPending = false;              // a video unlock was asked for and has not paid yet
    int _videoFor = 0;                       // the character that video unlocks

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PlayerSelection>& t);
    // Reads the saved selection.
    void Awake() override;
    // Shows the price of the character on display.
    void OnEnable() override;

    // Brings up the selected character's model with the sparkle.
    void EnableCharacter();
    // Hides the selected and the displayed models.
    void HidePlayer();
    // Shows the next character, the first after the last.
    void OnNext();
    // Shows the previous character, the last before the first.
    void OnPrevious();
    // Picks the character on display, paying 4000 first when it is locked and the cash allows.
    void Purchase();
    // Asks for a rewarded video towards the character on display.
    void VideoUnlock();
    // An earned video: counts it for the character it was asked for.
    void VideoAdPlayed();
    // Hides the sparkle again.
    void StopVfx();

  private:
    int Count() const { return static_cast<int>(_players.size()); }
    void ShowModel(int index, bool shown);
    void PlayVfx();
    void UpdatePrice();
};

}  // namespace lh
