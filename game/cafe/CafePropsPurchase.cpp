// A decoration entry of the tablet: its label, buying, and applying what it bought.
#include "game/cafe/CafePropsPurchase.h"

#include <string>

#include "game/cafe/AllCafeProps.h"
#include "game/cafe/InternetCafeManager.h"
#include "game/cafe/Neon.h"
#include "game/progress/LevelManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/state/Notices.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(CafePropsPurchase)

namespace {
// The guided task that introduces the tablet; below it entries do nothing.
constexpr int kTabletTask = 2;
constexpr int kBoughtFontSize = 26;  // px
constexpr int kWallSections = 3;     // enlargements, one wall section each
}  // namespace

void CafePropsPurchase::Describe(TypeBuilder<CafePropsPurchase>& t) {
    t.Field("Price", &CafePropsPurchase::Price)
        .State("Index", &CafePropsPurchase::Index)
        .Field("_price", &CafePropsPurchase::_price)
        .Field("_type", &CafePropsPurchase::_type)
        .Method("ItemPurchase", &CafePropsPurchase::ItemPurchase);
}

void CafePropsPurchase::OnEnable() {
    // The index first: the label reads the saved flag of this entry's own index.
    Index = GameObject().SiblingIndex();
    isItemPurchased();
}

void CafePropsPurchase::isItemPurchased() {
    Text* label = _price.Get();
    if (label == nullptr) return;
    if (CheckIsNotpurchasesd()) {
        label->SetText(std::to_string(Price));
    } else {
        label->SetText("Item Purchased");
        label->fontSize = kBoughtFontSize;
    }
}

bool CafePropsPurchase::CheckIsNotpurchasesd() const {
    const SaveStore* store = GameServices::StoreOf(*this);
    return store == nullptr || store->GetInt(AllCafeProps::PropKey(_type, Index), -1) == -1;
}

void CafePropsPurchase::MarkBought() {
    if (SaveStore* store = GameServices::StoreOf(*this))
        store->SetInt(AllCafeProps::PropKey(_type, Index), 1);
}

void CafePropsPurchase::ApplyNeonMat() {
    if (Neon* neon = GetWorld().FindObjectOfType<Neon>()) neon->setCurrentNeon(Index);
}

void CafePropsPurchase::ApplyWallTexture() {
    if (auto* cafe = GetWorld().FindObjectOfType<InternetCafeManager>()) cafe->setWallTexture(Index);
}

bool CafePropsPurchase::CanApply() const {
    World& world = GetWorld();
    std::string missing;
    switch (_type) {
        case CafeItems::NeonLight: {
            const Neon* neon = world.FindObjectOfType<Neon>();
            if (neon == nullptr || !neon->HasColor(Index)) missing = "neon colour";
            break;
        }
        case CafeItems::WallPaint: {
            const auto* cafe = world.FindObjectOfType<InternetCafeManager>();
            if (cafe == nullptr || Index >= static_cast<int>(cafe->_wallTex.size())) missing = "wall paint";
            break;
        }
        case CafeItems::Size:
            if (Index >= kWallSections || world.FindObjectOfType<InternetCafeManager>() == nullptr)
                missing = "wall section";
            break;
        case CafeItems::Null:
            missing = "decoration kind";
            break;
        default: {
            const AllCafeProps* props = world.FindObjectOfType<AllCafeProps>();
            if (props == nullptr || !props->HasProp(Index)) missing = "cafe prop";
            break;
        }
    }
    if (missing.empty()) return true;
    LogError("entry " + GameObject().Path() + " buys " + missing + " " + std::to_string(Index) +
             ", which is not in the cafe; nothing is charged");
    return false;
}

void CafePropsPurchase::ItemPurchase() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    const LevelManager* level = LevelManager::i.Get();
    const int task = level != nullptr ? level->_currentTaskIndex : kTabletTask + 1;
    if (task < kTabletTask) return;
    if (task == kTabletTask) {
        // The guided task: the first neon and the first paint, free. The free neon then counts as the
        // cafe's neon like a bought one, so customers stop missing it.
        const bool offered = _type == CafeItems::NeonLight || _type == CafeItems::WallPaint;
        if (Index != 0 || !offered || !CanApply()) return;
        MarkBought();
        Apply(false);
        return;
    }

    if (!CheckIsNotpurchasesd()) return Apply(false);
    CashManager* cash = CashManager::i.Get();
    if (cash == nullptr || !cash->CanMakePurchase(Price)) {
        if (UIManager* ui = UIManager::i.Get()) ui->ShowLowBallance();
        return;
    }
    // What is bought must exist before any cash is taken.
    if (!CanApply()) return;
    cash->AddCash(-Price, false, CashKind::Decoration);
    notices::Confirm(*this, _type == CafeItems::Size ? "Bigger cafe bought" : "Decoration bought", Price);
    if (_type == CafeItems::Size) LogInfo("Size cafe unlock");
    // Props are saved by the props manager as it takes them; the others here.
    if (_type == CafeItems::NeonLight || _type == CafeItems::WallPaint || _type == CafeItems::Size)
        MarkBought();
    Apply(true);
    isItemPurchased();
}

void CafePropsPurchase::Apply(bool justBought) {
    InternetCafeManager* cafe = GetWorld().FindObjectOfType<InternetCafeManager>();
    switch (_type) {
        case CafeItems::NeonLight:
            ApplyNeonMat();
            break;
        case CafeItems::WallPaint:
            ApplyWallTexture();
            break;
        case CafeItems::Size:
            // A wall section goes once; choosing a bought enlargement again changes nothing.
            if (justBought && cafe != nullptr) cafe->UpdateWallLevel();
            break;
        default:
            if (AllCafeProps* props = GetWorld().FindObjectOfType<AllCafeProps>())
                props->OnItemPurchased(Index, _type);
            break;
    }
    if (cafe != nullptr) cafe->onPurchaseIsMade(_type);
}

}  // namespace lh
