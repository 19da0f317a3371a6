// Losing a fight by leaving the ring.
#include "game/characters/TournmentRuleChecker.h"

#include "game/characters/FightClub.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace lh {

// Reports an object tagged Player entering the trigger to a FightClub, which is looked up in the
// world afresh on each such entry; other colliders are dropped, and without a FightClub nothing
// happens.
LH_DEFINE_COMPONENT(TournmentRuleChecker)

void TournmentRuleChecker::Describe(TypeBuilder<TournmentRuleChecker>& t) {
    t.HearsTriggersFrom({"Player"});
}

void TournmentRuleChecker::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (auto* club = GetWorld().FindObjectOfType<FightClub>()) club->OnPlayerLeaveClub();
}

}  // namespace lh
