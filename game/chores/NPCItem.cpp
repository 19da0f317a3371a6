// Arming, finding and forgetting an errand's item.
#include "game/chores/NPCItem.h"

#include <utility>

#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(NPCItem)

void NPCItem::Describe(TypeBuilder<NPCItem>& t) {
    t.Method("OnPlayerFound", &NPCItem::OnPlayerFound)
        .Method("onTaskComplete", &NPCItem::onTaskComplete)
        .Method("IsArmed", &NPCItem::IsArmed);
}

void NPCItem::OnDisable() {
    simpleInteract = nullptr;
}

void NPCItem::Init(Interatcions callback) {
    GameObject().SetActive(true);
    if (callback) simpleInteract = std::move(callback);
}

void NPCItem::OnPlayerFound() {
    // Found without an armed errand (never accepted, or hidden meanwhile) completes nothing, so it
    // shows no completion either.
    if (!simpleInteract) return;
    Interatcions completion = std::move(simpleInteract);
    simpleInteract = nullptr;
    if (UIManager* ui = UIManager::i.Get()) ui->showTasksNPCCompletePanel();
    completion();
    // Found once: the item goes, so the panel can't be had again from it.
    GameObject().SetActive(false);
}

void NPCItem::onTaskComplete() {
    OnPlayerFound();
}

}  // namespace lh
