// Showing the player's health and stamina.
#include "game/ui/PlayerVitals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(PlayerVitals)

namespace {
float Share(float current, float maximum) {
    return maximum > 0.0f ? std::clamp(current / maximum, 0.0f, 1.0f) : 0.0f;
}

void ShowNumber(const Ref<Text>& text, int& shown, float current, float maximum) {
    const int value = static_cast<int>(std::lround(current));
    if (value == shown) return;
    shown = value;
    if (Text* t = text.Get())
        t->SetText(std::to_string(value) + " / " + std::to_string(std::lround(maximum)));
}
}  // namespace

void PlayerVitals::Describe(TypeBuilder<PlayerVitals>& t) {
    t.Field("_healthFill", &PlayerVitals::_healthFill)
        .Field("_staminaFill", &PlayerVitals::_staminaFill)
        .Field("_healthText", &PlayerVitals::_healthText)
        .Field("_staminaText", &PlayerVitals::_staminaText);
}

void PlayerVitals::Update() {
    if (!_player) {
        SceneObject* object = GetWorld().FindWithTag("Player");
        _player = object != nullptr ? object->GetComponent<ThirdPersonController>() : nullptr;
    }
    const ThirdPersonController* player = _player.Get();
    if (player == nullptr) return;
    if (Image* fill = _healthFill.Get()) fill->fillAmount = Share(player->currentHealth, player->maxHealth);
    if (Image* fill = _staminaFill.Get())
        fill->fillAmount = Share(player->currentStamina, player->maxStamina);
    ShowNumber(_healthText, _shownHealth, player->currentHealth, player->maxHealth);
    ShowNumber(_staminaText, _shownStamina, player->currentStamina, player->maxStamina);
}

}  // namespace lh
