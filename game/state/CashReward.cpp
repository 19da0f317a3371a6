// Picking up dropped cash.
#include "game/state/CashReward.h"

#include "game/state/CashManager.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(CashReward)

void CashReward::Describe(TypeBuilder<CashReward>& t) {
    t.HearsTriggersFrom({"Player"});
}

void CashReward::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    const int amount = GetWorld().GetRandom().Range(20, 599);
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(amount, false, CashKind::Reward);
    // A pickup placed in the scene by hand has no pool to go back to: it is simply gone.
    auto* pool = GetWorld().GetService<ObjectPool>();
    if (pool != nullptr && pool->IsPooled(&GameObject()))
        pool->Give(&GameObject());
    else
        GameObject().SetActive(false);
}

}  // namespace lh
