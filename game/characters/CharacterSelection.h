// The gameplay scene's character stand: it makes the player character when the scene starts, and lets
// the player browse, buy and pick characters on the live character.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class CharacterSwaper;
class Text;

// When the scene starts it copies the player template as a root object named "Player", shows the saved
// character on it and puts it at the scene's spawn point. At its spot the player is offered the
// character panel through the UI hub; browsing swaps the live character at once, buying costs 4000 (the
// low-balance screen when short) or four rewarded videos, and closing puts back a character that was
// only browsed. After closing, the spot rests for 5 seconds.
class CharacterSelection : public Component {
    LH_COMPONENT(CharacterSelection, Component)
  public:
    static constexpr float kRest = 5.0f;  // s after closing before the spot reacts again

    Ref<SceneObject> _characters;  // the player character template, with a CharacterSwaper and every model
    Ref<Text> _price;              // "Select" or "4000$"
    Ref<SceneObject> _sprite;      // the spot's marker, hidden while the player uses the spot
    Ref<SceneObject> player;       // the spawned player
    bool interacting = false;      // the panel was opened here and the rest after closing has not ended
    int _selectedPlayer = 0;       // the selected character
    int purchasePlayerIndex = 0;   // the selected character as read at scene start
    Ref<CharacterSwaper> _characterSwaper;  // the spawned player's swapper
    bool _videoPending = false;             // a video unlock was asked for and has not paid yet
    int _videoFor = 0;                      // the character that video unlocks

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CharacterSelection>& t);
    // Spawns the player with the saved character at the spawn point.
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The panel's next button: the live character steps forward.
    void Next();
    // The panel's previous button: the live character steps back.
    void Prev();
    // The panel's buy button: selects an unlocked character, else pays 4000 for it.
    void Purchase();
    // The panel's video button: asks for a rewarded video towards the character shown.
    void VideoUnlock();
    // An earned video: counts it for the character it was asked for.
    void VideoAdPlayed();
    // The panel's close button: closes the panel and puts back a character that was only browsed.
    void OnClose();
    // The rest after closing is over: the spot shows its marker and reacts again.
    void StopInteracting();

  private:
    // The pop-up was accepted: the panel opens on the live character.
    void Interact();
    int Shown() const;
    void UpdatePrice();
};

}  // namespace lh
