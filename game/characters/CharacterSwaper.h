// The player character's model switch: which roster character the player looks like.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Animator;

// Sits on the player character and holds one model per roster character, in roster order, with the
// avatar the animation drives for each and the right hand melee weapons go into. Showing a character
// hides every other model, restarts the character's components on the new model and, a second later,
// moves the melee attachment to that character's hand.
class CharacterSwaper : public Component {
    LH_COMPONENT(CharacterSwaper, Component)
  public:
    std::vector<std::string> _avatar;         // the avatar of each character, by name
    std::vector<Ref<SceneObject>> _objects;   // the model of each character; its length is the roster's
    std::vector<Ref<SceneObject>> _handlers;  // the right-hand attachment of each character
    Ref<Animator> _animator;                  // the player's animation controller
    int currentIndex = 0;                     // the character shown

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CharacterSwaper>& t);

    // How many characters the roster has.
    int Count() const { return static_cast<int>(_objects.size()); }
    // Shows the character at `index`.
    void Init(int index);
    // Shows the next character, the first after the last.
    void ChangeCharacterNext();
    // Shows the previous character, the last before the first.
    void ChangeCharacterBack();
    // Shows the character at currentIndex (an index outside the roster shows the first).
    void EnableCurrent();
    // Re-arms melee on the shown character: its weapon goes into that character's right hand.
    void EnableCharacterMelee();
};

}  // namespace lh
