// A texture entry: owning, buying and applying.
#include "game/cafe/TextureItem.h"

#include <string>

#include "game/cafe/InternetCafeManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/state/GameTypesShared.h"
#include "game/state/Notices.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

// Sells a texture entry once and applies it when its button is pressed. Start builds the save key
// and loads isLocked, where 1 means owned; OnClick tests that flag, charges if needed, saves under
// the same key and then hands over to setTexture. Start has to run before a purchase, because the
// key is empty until then.
LH_DEFINE_COMPONENT(TextureItem)

namespace {
constexpr int kTexturePrice = 500;  // cash
constexpr const char* kOwned = "Sellect";
}  // namespace

void TextureItem::Describe(TypeBuilder<TextureItem>& t) {
    t.Field("_price", &TextureItem::_price)
        .Field("Index", &TextureItem::Index)
        .Field("isFloor", &TextureItem::isFloor)
        .Field("isFree", &TextureItem::isFree)
        .State("isLocked", &TextureItem::isLocked)
        .State("key", &TextureItem::key)
        .Method("OnClick", &TextureItem::OnClick);
}

void TextureItem::Start() {
    key = std::string(GameKeys::Key_Texture) + BoolText(isFloor) + std::to_string(Index);
    const SaveStore* store = GameServices::StoreOf(*this);
    // Index 0 counts as owned without a look at the store. For other entries a missing store or a
    // key not yet written gives 0, which means still for sale.
    isLocked = Index == 0 ? 1 : (store != nullptr ? store->GetInt(key, 0) : 0);
    if (isLocked == 1) {
        if (Text* label = _price.Get()) label->SetText(kOwned);
    }
}

void TextureItem::OnClick() {
    // A free entry skips the purchase without becoming owned, so its label and save stay
    // unchanged. A refused purchase returns early, before setTexture can apply anything.
    if (isLocked != 1 && !isFree) {
        CashManager* cash = CashManager::i.Get();
        if (cash == nullptr || !cash->CanMakePurchase(kTexturePrice)) {
            if (UIManager* ui = UIManager::i.Get()) ui->ShowLowBallance();
            return;
        }
        isLocked = 1;
        if (Text* label = _price.Get()) label->SetText(kOwned);
        cash->AddCash(-kTexturePrice, false, CashKind::Decoration);
        notices::Confirm(*this, isFloor ? "Floor texture bought" : "Wall texture bought", kTexturePrice);
        if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(key, 1);
    }
    setTexture();
}

void TextureItem::setTexture() {
    if (isFloor) return;
    if (auto* cafe = GetWorld().FindObjectOfType<InternetCafeManager>()) cafe->setWallTexture(Index);
}

}  // namespace lh
