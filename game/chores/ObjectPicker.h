// A chore zone: the trigger around a rubbish object, a dirty spot, the recycle bin or the extinguisher.
#pragma once

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class PlayerAction;

// Tells the player character which chore the action button means while the player stands in it, and
// offers the hub's action button for it.
class ObjectPicker : public Component {
    LH_COMPONENT(ObjectPicker, Component)
  public:
    PlayersAction _currentAction = PlayersAction::Empty;  // the chore this zone offers
    Ref<PlayerAction> _player;                            // taken from the first player that enters

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ObjectPicker>& t);
    // The player walking in: the action button and the zone's chore.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out: the button goes, and the chore with it unless something is carried.
    void OnTriggerExit(Collider& other) override;
};

}  // namespace lh
