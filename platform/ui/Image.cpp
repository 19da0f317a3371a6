// Images and fill bars.
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetSprite", &Image::SetSprite);
}

void Image::Awake() {
    // A scene may give any number; a bar can't be more than full or less than empty.
    SetFillAmount(fillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;  // NaN reads as empty
}

}  // namespace lh
