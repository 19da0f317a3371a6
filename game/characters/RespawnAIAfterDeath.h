// A townsperson who can be knocked down and gets up again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;
class MeleeAI;

// On a fightable townsperson beside its melee AI. Knocked down, it drops one cash pick-up from the
// object pool 1 to 2 m away; 25 s later it stands up again 5 to 19 m from where it lay, with 100 more
// health and its dead state cleared.
class RespawnAIAfterDeath : public Component {
    LH_COMPONENT(RespawnAIAfterDeath, Component)
  public:
    Ref<SceneObject> _CashPrefab;  // the cash pick-up template dropped on defeat
    Ref<MeleeAI> _controller;      // this townsperson's melee AI, found when first needed
    Ref<AIManager> _manager;       // the customer manager, for its random navigation points

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<RespawnAIAfterDeath>& t);
    // Listens for the melee AI's death.
    void Awake() override;
    // Knocked down: drops the money and schedules the return.
    void onDead();
    // Stands up again somewhere near.
    void ResPawn();

  private:
    // A random point of the navigation mesh within `distance` of `origin` (the origin itself without
    // a customer manager).
    Vector3 NearbyPoint(const Vector3& origin, float distance);
};

}  // namespace lh
