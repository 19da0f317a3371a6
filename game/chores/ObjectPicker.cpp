// A chore zone offering its chore to the player standing in it.
#include "game/chores/ObjectPicker.h"

#include "game/chores/PlayerAction.h"
#include "game/chores/RecycleBin.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace lh {

// Turns walking in and out of a trigger into state on the player's PlayerAction. Entry writes the
// zone's chore and the object or waypoints it needs, then PlayerAction::DoAction reads them when
// the button is pressed; no chore is carried out here. A player holding the extinguisher is
// offered nothing.
LH_DEFINE_COMPONENT(ObjectPicker)

namespace {

void ShowActionButton(bool shown) {
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(shown, nullptr);
}

}  // namespace

void ObjectPicker::Describe(TypeBuilder<ObjectPicker>& t) {
    t.Field("_currentAction", &ObjectPicker::_currentAction).State("_player", &ObjectPicker::_player);
}

void ObjectPicker::OnTriggerEnter(Collider& other) {
    LogInfo(other.GameObject().Name());
    if (!other.GameObject().CompareTag("Player")) return;
    // Searched upwards because the collider may sit below the character's root; the result is kept
    // and reused on exit.
    if (!_player) _player = other.GetComponentInParent<PlayerAction>();
    PlayerAction* player = _player.Get();
    if (player == nullptr) return;
    auto* bin = GetWorld().FindObjectOfType<RecycleBin>();
    switch (_currentAction) {
        case PlayersAction::Picking:
        case PlayersAction::Cleaning:
        case PlayersAction::FireExtengvisher:
            // With the extinguisher in the hands the only chore left is putting it down.
            if (player->_inHand || player->_isholdingObject) return;
            ShowActionButton(true);
            player->currentAction = _currentAction;
            if (_currentAction == PlayersAction::Picking) {
                player->_objectToLift = &GameObject();
                if (bin != nullptr) bin->ShowArrow(true);
            } else if (_currentAction == PlayersAction::Cleaning) {
                player->_rubbish = &GameObject();
            } else {
                player->_objectToLift = &GameObject();
            }
            break;
        case PlayersAction::Recylebin:
            // Unlike the other zones this one lets _inHand through, since a carried object is just
            // what a bin drop needs.
            if (player->_isholdingObject) return;
            ShowActionButton(true);
            player->currentAction = PlayersAction::Recylebin;
            // Makes sure both waypoints exist before they are written; DropIntoBin flies through
            // them in this order.
            player->_animationPoints.resize(2);
            if (SceneObject* first = GameObject().Child(0)) player->_animationPoints[0] = first->Position();
            if (SceneObject* second = GameObject().Child(1)) player->_animationPoints[1] = second->Position();
            if (bin != nullptr) bin->ShowArrow(false);
            break;
        case PlayersAction::Empty:
            break;
    }
}

void ObjectPicker::OnTriggerExit(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    ShowActionButton(false);
    PlayerAction* player = _player.Get();
    // With something carried the chore stays set, though the button is already hidden.
    if (player == nullptr || player->_inHand) return;
    player->currentAction = PlayersAction::Empty;
    // The extinguisher's pick-up is forgotten too: left in reach, a later bin drop would throw it away.
    const bool inReach = player->_objectToLift.Get() == &GameObject();
    // Cleared only if it is still this zone's object: an overlapping zone entered meanwhile may
    // have put its own there.
    if (inReach &&
        (_currentAction == PlayersAction::Picking || _currentAction == PlayersAction::FireExtengvisher))
        player->_objectToLift = nullptr;
}

}  // namespace lh
