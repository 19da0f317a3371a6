// The UI hub's door button and cash acknowledgement.
#include "game/ui/UIManager.h"

#include <string>
#include <utility>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(UIManager)

void UIManager::Describe(TypeBuilder<UIManager>& t) {
    t.Field("_doorButton", &UIManager::_doorButton)
        .Field("_acknowledge", &UIManager::_acknowledge)
        .Field("__acknowledgeText", &UIManager::__acknowledgeText)
        .Method("DoorInteraction", &UIManager::DoorInteraction)
        .Method("ShowAcknowdePanel", &UIManager::ShowAcknowdePanel);
}

void UIManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void UIManager::ShowDoorButton(bool v, Interatcions callback) {
    simpleInteract = nullptr;
    simpleInteract = std::move(callback);
    if (SceneObject* button = _doorButton.Get()) button->SetActive(v);
}

void UIManager::DoorInteraction() {
    if (!simpleInteract) return;
    // Emptied before the call: the handler may hand over a new one.
    Interatcions handler = std::move(simpleInteract);
    simpleInteract = nullptr;
    handler();
}

void UIManager::ShowAcknowdePanel(int cash) {
    if (SceneObject* panel = _acknowledge.Get()) panel->SetActive(true);
    if (Text* line = __acknowledgeText.Get()) line->SetText(std::to_string(cash));
}

}  // namespace lh
