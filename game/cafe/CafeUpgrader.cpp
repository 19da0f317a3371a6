// Offering the cafe upgrade dialog at its spot.
#include "game/cafe/CafeUpgrader.h"

#include "game/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

// Entering the trigger hands the UI hub's action button a callback, a press of that button opens
// the upgrade dialog, and either the press or walking out takes the button away again.
LH_DEFINE_COMPONENT(CafeUpgrader)

void CafeUpgrader::Describe(TypeBuilder<CafeUpgrader>& t) {
    t.HearsTriggersFrom({"Player"}).Method("ShowCafeUpgragePanel", &CafeUpgrader::ShowCafeUpgragePanel);
}

void CafeUpgrader::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) {
        // The button can keep this callback after the spot is gone, so it holds a Ref and tests it
        // before the call instead of capturing a bare `this`.
        ui->ActionButtonSate(true, [self = Ref<CafeUpgrader>(this)] {
            if (self) self->ShowCafeUpgragePanel();
        });
    }
}

void CafeUpgrader::OnTriggerExit(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void CafeUpgrader::ShowCafeUpgragePanel() {
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    ui->ShowCafeUpgradePanel(true);
    ui->ActionButtonSate(false, nullptr);
}

}  // namespace lh
