// A catalogue entry: its price, whether it may be clicked, and picking it.
#include "game/stations/PCComponent.h"

#include "game/progress/LevelManager.h"
#include "game/state/VfxManager.h"
#include "game/stations/PartPrice.h"
#include "game/stations/PcPurchaseShop.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(PCComponent)

namespace {
// The guided task that has the player buy the cheapest parts: only model 0 of each kind is offered.
constexpr int kFirstModelsTask = 3;

bool OnlyFirstModels() {
    const LevelManager* level = LevelManager::i.Get();
    return level != nullptr && level->_currentTaskIndex == kFirstModelsTask;
}
}  // namespace

void PCComponent::Describe(TypeBuilder<PCComponent>& t) {
    t.Field("_selfType", &PCComponent::_selfType)
        .Field("_selfIndex", &PCComponent::_selfIndex)
        .Field("_selfPrice", &PCComponent::_selfPrice)
        .State("_mangershop", &PCComponent::_mangershop)
        .Field("_defualtColor", &PCComponent::_defualtColor)
        .Field("_selectedColor", &PCComponent::_selectedColor)
        .Method("OnClick", &PCComponent::OnClick)
        .Method("SetSellectedSprite", &PCComponent::SetSellectedSprite);
}

void PCComponent::OnEnable() {
    if (Text* price = _selfPrice.Get())
        price->SetText(std::to_string(PartPrice::Cost(_selfType, _selfIndex)));
    if (Button* button = GetComponent<Button>())
        button->SetInteractable(!(OnlyFirstModels() && _selfIndex != 0));
    if (Image* image = GetComponent<Image>()) image->color = _defualtColor;
}

void PCComponent::OnClick() {
    if (OnlyFirstModels() && _selfIndex != 0) return;
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    if (!_mangershop) _mangershop = GetWorld().FindObjectOfType<PcPurchaseShop>();
    PcPurchaseShop* shop = _mangershop.Get();
    if (shop == nullptr) return;
    shop->OnSelect(_selfType, _selfIndex);
    shop->ShowSelected(this);
}

void PCComponent::SetSellectedSprite(bool state) {
    if (Image* image = GetComponent<Image>()) image->color = state ? _selectedColor : _defualtColor;
}

}  // namespace lh
