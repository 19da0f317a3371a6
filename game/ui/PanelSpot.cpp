// Offering a panel at a spot.
#include "game/ui/PanelSpot.h"

#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(PanelSpot)

void PanelSpot::Describe(TypeBuilder<PanelSpot>& t) {
    t.HearsTriggersFrom({"Player"})
        .Field("_panel", &PanelSpot::_panel)
        .Method("OpenPanel", &PanelSpot::OpenPanel);
}

void PanelSpot::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    Offer();
}

void PanelSpot::Offer() {
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    _offered = true;
    ui->ActionButtonSate(true, [self = Ref<PanelSpot>(this)] {
        if (PanelSpot* spot = self.Get()) spot->OpenPanel();
    });
}

void PanelSpot::OnTriggerExit(Collider& other) {
    if (other.GameObject().CompareTag("Player")) Withdraw();
}

void PanelSpot::OnDisable() {
    Withdraw();
}

void PanelSpot::Withdraw() {
    if (!_offered) return;
    _offered = false;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void PanelSpot::OpenPanel() {
    if (SceneObject* panel = _panel.Get()) panel->SetActive(true);
    // The press used the handler up; the player still stands here, so the button keeps working.
    if (_offered) Offer();
}

}  // namespace lh
