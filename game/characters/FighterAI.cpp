// Reporting an opponent's death to the fight club.
#include "game/characters/FighterAI.h"

#include "game/characters/FightClub.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeAI.h"

namespace lh {

// Passes a fighter's death from its melee AI on to the scene's fight club, which is looked up at
// the moment of death.
LH_DEFINE_COMPONENT(FighterAI)

void FighterAI::Describe(TypeBuilder<FighterAI>& t) {
    t.Method("OnDie", &FighterAI::OnDie);
}

void FighterAI::Awake() {
    if (auto* ai = GetComponent<MeleeAI>()) {
        // The listener keeps a Ref and tests it when called, so a death reported without a live
        // component is ignored.
        ai->AddDeadListener([self = Ref<FighterAI>(this)] {
            if (FighterAI* fighter = self.Get()) fighter->OnDie();
        });
    }
}

void FighterAI::OnDie() {
    if (auto* club = GetWorld().FindObjectOfType<FightClub>()) club->onFightingAiDie();
}

}  // namespace lh
