// Plain travel points.
#include "game/chores/CustomTelepoter.h"

#include <string>

#include "game/chores/vTeleport.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

// Moves a recorded traveller to a destination picked from a list. onPlayerEnter stores the
// collider, onOptionClick turns the option number into targetPoint, and Teleport hands the
// traveller and both places to vTeleport, so the arrival has to be recorded before an option is
// chosen.
LH_DEFINE_COMPONENT(CustomTelepoter)

void CustomTelepoter::Describe(TypeBuilder<CustomTelepoter>& t) {
    t.Field("targetPoints", &CustomTelepoter::targetPoints)
        .State("targetPoint", &CustomTelepoter::targetPoint)
        .Field("includeRoot", &CustomTelepoter::includeRoot)
        .State("currentCollider", &CustomTelepoter::currentCollider)
        .Method("ShowFastTravelMenu", &CustomTelepoter::ShowFastTravelMenu)
        .Method("onPlayerEnter", &CustomTelepoter::onPlayerEnter)
        .Method("onOptionClick", &CustomTelepoter::onOptionClick)
        .Method("Teleport", &CustomTelepoter::Teleport);
}

void CustomTelepoter::ShowFastTravelMenu() {
    if (UIManager* ui = UIManager::i.Get()) ui->ShowFastTravelMenu();
}

void CustomTelepoter::onPlayerEnter(Collider* other) {
    // A later arrival replaces the earlier one, so a menu choice moves whoever was recorded last.
    currentCollider = other;
}

void CustomTelepoter::onOptionClick(int option) {
    // Options count from 0: with three destinations 0 to 2 pass, while 3 or -1 is logged and
    // leaves the previous targetPoint as it was. The range is tested before the element is read.
    if (option < 0 || option >= static_cast<int>(targetPoints.size()) || !targetPoints[option]) {
        LogError("travel point " + GameObject().Name() + ": no destination " + std::to_string(option) +
                 " among " + std::to_string(targetPoints.size()));
        return;
    }
    targetPoint = targetPoints[static_cast<std::size_t>(option)];
    Teleport(currentCollider.Get());
}

void CustomTelepoter::Teleport(Collider* other) {
    SceneObject* traveller = vTeleport::TravellerOf(other, includeRoot);
    if (traveller == nullptr || !targetPoint) {
        LogError("travel point " + GameObject().Name() + ": nobody to move or nowhere to go");
        return;
    }
    vTeleport::MoveBetween(*traveller, GameObject(), *targetPoint, vTeleport::RotationType::None);
}

}  // namespace lh
