// Turning earnings and hits into pad rumbles.
#include "frontend/desktop/PadRumble.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/store/SaveStore.h"

namespace lh {

PadRumble::Reading PadRumble::Read(const World& world, const TypeInfo* ledgerType) {
    Reading r;
    if (const SceneObject* player = world.FindWithTag("Player")) {
        if (const auto* controller = player->GetComponent<ThirdPersonController>())
            r.health = controller->currentHealth;
    }
    if (ledgerType == nullptr) return r;
    const FieldInfo* field = ledgerType->FindField("_currentCash");
    const Component* ledger = world.FindObjectOfType(*ledgerType);
    if (field != nullptr && ledger != nullptr) {
        const Value v = field->get(*ledger);
        if (const int* cash = std::get_if<int>(&v)) r.cash = *cash;
    }
    return r;
}

bool PadRumble::VibrationOn(const SaveStore& store) {
    return store.GetInt(kVibrationKey, 1) != 0;
}

std::optional<PadRumble::Pulse> PadRumble::Next(const Reading& now, bool vibrationOn) {
    const std::optional<Reading> last = std::exchange(_last, now);
    if (!vibrationOn || !last) return std::nullopt;
    // A hit is felt harder and longer than money coming in; a new scene (a reading that appears or
    // goes) is neither.
    if (last->health >= 0.0f && now.health >= 0.0f && now.health < last->health)
        return Pulse{0.8f, 0.6f, 220};
    if (last->cash >= 0 && now.cash > last->cash) return Pulse{0.25f, 0.45f, 90};
    return std::nullopt;
}

}  // namespace lh
