// The player's health and stamina bars on the HUD.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;
class Text;
class ThirdPersonController;

// Mirrors the character's health and stamina into two filled bars and their numbers every frame, so
// fights and meals show what they do. The character is the object tagged "Player", found again when
// it is spawned anew.
class PlayerVitals : public Component {
    LH_COMPONENT(PlayerVitals, Component)
  public:
    Ref<Image> _healthFill;   // filled to current / maximum health
    Ref<Image> _staminaFill;  // filled to current / maximum stamina
    Ref<Text> _healthText;    // "health / maximum"
    Ref<Text> _staminaText;   // "stamina / maximum"

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PlayerVitals>& t);
    // Copies the character's health and stamina into the bars.
    void Update() override;

  private:
    Ref<ThirdPersonController> _player;
    int _shownHealth = -1;  // the numbers on screen, so the texts change only when they do
    int _shownStamina = -1;
};

}  // namespace lh
