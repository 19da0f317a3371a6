// A plain travel point: the fast-travel menu and a move that keeps the traveller's height and facing.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Collider;

// Like vTeleport without the tutorial hand, the lock or any turning: the menu's option moves the
// recorded traveller to that destination at its height above this point.
class CustomTelepoter : public Component {
    LH_COMPONENT(CustomTelepoter, Component)
  public:
    std::vector<Ref<SceneObject>> targetPoints;  // the destinations, in the menu's order
    Ref<SceneObject> targetPoint;                // the destination chosen last
    bool includeRoot = false;                    // move the traveller's whole root object
    Ref<Collider> currentCollider;               // the traveller, recorded on arrival

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CustomTelepoter>& t);

    // Opens the hub's fast-travel menu.
    void ShowFastTravelMenu();
    // Records the traveller.
    void onPlayerEnter(Collider* other);
    // A destination chosen in the menu.
    void onOptionClick(int option);
    // Moves the traveller to the chosen destination.
    void Teleport(Collider* other);
};

}  // namespace lh
