// A coloured box or named picture in the interface, which can also be a partly filled bar.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// An image: a sprite by name (or a plain box in its colour when there is none) that shows while the
// component is enabled. A fill amount below 1 draws only that share of it, for progress and health
// bars.
class Image : public Component {
    LH_COMPONENT(Image, Component)
  public:
    Color color;
    std::string sprite;         // name of the picture; empty = a plain box
    float fillAmount = 1.0f;    // share shown, 0..1
    bool raycastTarget = true;  // on a free-layout panel: catches the pointer (and takes presses)

    static void Describe(TypeBuilder<Image>& t);

    // Sets the share of the image shown, clamped to 0..1.
    void SetFillAmount(float amount);
    // Lets the image catch the pointer or lets it through to what lies beneath.
    void SetRaycastTarget(bool catches) { raycastTarget = catches; }
    // Swaps the picture shown.
    void SetSprite(std::string name) { sprite = std::move(name); }

    // Fits the scene's fill amount into 0..1.
    void Awake() override;
};

}  // namespace lh
