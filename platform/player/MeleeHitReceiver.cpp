// Running what a melee hit is bound to.
#include "platform/player/MeleeHitReceiver.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(MeleeHitReceiver)

void MeleeHitReceiver::Describe(TypeBuilder<MeleeHitReceiver>& t) {
    t.Field("onHitByPlayer", &MeleeHitReceiver::onHitByPlayer)
        .Method("ReceiveHit", &MeleeHitReceiver::ReceiveHit)
        .Method("HitCount", &MeleeHitReceiver::HitCount);
}

void MeleeHitReceiver::ReceiveHit() {
    ++_hits;
    RunBindings(onHitByPlayer, GetWorld().GetLog());
    // A copy: a listener may add another.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) listener();
}

}  // namespace lh
