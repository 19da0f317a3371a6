// Offering the action button at a waiting customer and collecting with it.
#include "game/customers/CollectMoney.h"

#include "game/customers/AIController.h"
#include "game/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(CollectMoney)

void CollectMoney::Describe(TypeBuilder<CollectMoney>& t) {
    t.HearsTriggersFrom({"Player"}).Method("CollectMoneyFromAI", &CollectMoney::CollectMoneyFromAI);
}

void CollectMoney::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    _offered = true;
    if (UIManager* ui = UIManager::i.Get()) {
        // The hub may keep the handler past this customer's scene: it checks first.
        ui->ActionButtonSate(true, [self = Ref<CollectMoney>(this)] {
            if (self) self->CollectMoneyFromAI();
        });
    }
}

void CollectMoney::OnTriggerExit(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    _offered = false;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void CollectMoney::OnDisable() {
    if (!_offered) return;
    _offered = false;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void CollectMoney::CollectMoneyFromAI() {
    if (auto* customer = GameObject().GetComponentInParent<AIController>())
        customer->CollectMoneyFromCustomer(false);
}

}  // namespace lh
