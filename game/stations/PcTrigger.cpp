// Offering the tablet at its spot.
#include "game/stations/PcTrigger.h"

#include "game/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(PcTrigger)

void PcTrigger::Describe(TypeBuilder<PcTrigger>& t) {
    t.HearsTriggersFrom({"Player"}).Method("StartPC", &PcTrigger::StartPC);
}

void PcTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) {
        ui->ActionButtonSate(true, [self = Ref<PcTrigger>(this)] {
            if (self) self->StartPC();
        });
    }
}

void PcTrigger::OnTriggerExit(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void PcTrigger::StartPC() {
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    if (SceneObject* screen = ui->_pcScreen.Get()) screen->SetActive(true);
}

}  // namespace lh
