// A travel point with the fast-travel menu, the tutorial hand and a short lock after each journey.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Collider;

// Opens the hub's fast-travel menu for the traveller it recorded and moves it to the destination the
// menu's option names, keeping its height above the point and turning it as `rotationType` says. For 5
// seconds after a journey the menu does not open from here. In the first guided task every option
// leads to destination 1.
class vTeleport : public Component {
    LH_COMPONENT(vTeleport, Component)
  public:
    // How the traveller faces after arriving.
    enum class RotationType { None = 0, TargetForward = 1, RelativeForward = 2 };

    std::vector<Ref<SceneObject>> targetPoints;  // the destinations, in the menu's order
    Ref<SceneObject> targetPoint;                // the destination chosen last
    bool includeRoot = false;                    // move the traveller's whole root object
    Ref<SceneObject> hand;                       // the tutorial hand over the menu
    Ref<Collider> currentCollider;               // the traveller, recorded on arrival
    bool recentlyTraveled = false;               // a journey less than 5 s ago
    RotationType rotationType = RotationType::None;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<vTeleport>& t);

    // Opens the fast-travel menu unless a journey was just made; in the first task with the hand.
    void ShowFastTravelMenu();
    // Records the traveller.
    void Teleport(Collider* other);
    // A destination chosen in the menu.
    void onOptionClick(int option);

    // Moves an object from one point to another keeping its height above it, measured in each point's
    // own frame; with a forward to keep, the facing relative to the points is carried over too.
    static void MoveBetween(SceneObject& traveller, const SceneObject& from, const SceneObject& to,
                            RotationType rotation);
    // The object a recorded collider stands for: its own, or its root.
    static SceneObject* TravellerOf(Collider* collider, bool includeRoot);

  private:
    // Ends the lock after a journey and hides the hand.
    void DiableTime();
};

}  // namespace lh
