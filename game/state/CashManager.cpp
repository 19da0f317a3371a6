// The cash ledger: start-up migration, adding and spending, showing and saving.
#include "game/state/CashManager.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "game/state/CoinAnimator.h"
#include "game/state/GameKeys.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Cues.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

// Holds the balance in memory and writes it through to the counter and the save store after each
// change. Awake claims the static reference and lets Init load the stored amounts; from then on
// AddCash tallies, raises the effects, updates the balance and ends in SaveCash. Start-up and
// later changes share one saturating addition, so neither can wrap the balance.
LH_DEFINE_COMPONENT(CashManager)

namespace {
// a + b, held at the ends of the int range instead of wrapping.
int SaturatingAdd(int a, int b, bool& saturated) {
    // The sum is taken in 64 bits, where two ints cannot overflow: 2147483600 + 100 gives
    // 2147483700, which is above the int maximum, so 2147483647 is returned and the flag set.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    saturated = sum < kMin || sum > kMax;
    return static_cast<int>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
}
}  // namespace

std::string_view CashKindName(CashKind kind) {
    // Indexed by the enum's value, so the order here must follow CashKind; a new kind needs its
    // name at the same position.
    static constexpr std::array<std::string_view, kCashKindCount> kNames = {
        "other",       "customers",  "rewards", "parts", "robot",
        "decorations", "characters", "food",    "fees",  "prizes"};
    return kNames[static_cast<std::size_t>(kind)];
}

void CashManager::Describe(TypeBuilder<CashManager>& t) {
    t.Field("_cashUI", &CashManager::_cashUI)
        .Field("_cashanimator", &CashManager::_cashanimator)
        .State("_currentCash", &CashManager::_currentCash)
        .Method("AddCash", static_cast<void (CashManager::*)(int, bool)>(&CashManager::AddCash))
        .Method("CanMakePurchase", &CashManager::CanMakePurchase)
        .Method("Init", &CashManager::Init)
        .Method("SaveCash", &CashManager::SaveCash);
}

void CashManager::Awake() {
    if (CashManager* older = i.Get(); older != nullptr && older != this) GetWorld().Destroy(older);
    i = this;
    Init();
}

void CashManager::Init() {
    SaveStore* store = GameServices::StoreOf(*this);
    // Without a store the balance stays as it is and is only shown.
    if (store == nullptr) return SaveCash();
    const int former = store->GetInt(GameKeys::Key_CashOld, 0);
    const int current = store->GetInt(GameKeys::Key_Cash, 0);
    bool saturated = false;
    _currentCash = SaturatingAdd(former, current, saturated);
    if (saturated) {
        LogError("stored cash \"" + std::string(GameKeys::Key_CashOld) + "\" = " + std::to_string(former) +
                 " and \"" + std::string(GameKeys::Key_Cash) + "\" = " + std::to_string(current) +
                 " add up beyond the range of the balance; it is held at " + std::to_string(_currentCash));
    }
    // Emptied once folded in, or the next Init would add it again: 300 former and 200 current make
    // 500, and a later run reads 0 + 500.
    store->SetInt(GameKeys::Key_CashOld, 0);
    SaveCash();
}

void CashManager::AddCash(int cash, bool showAcknowledge) {
    AddCash(cash, showAcknowledge, CashKind::Other);
}

void CashManager::AddCash(int cash, bool showAcknowledge, CashKind kind, SceneObject* collector) {
    const auto slot = static_cast<std::size_t>(kind);
    if (cash > 0) _earned[slot] += cash;
    // Subtracting a negative amount raises the total, so -50 adds 50. Widening first keeps even
    // the lowest int exact.
    if (cash < 0) _spent[slot] -= static_cast<std::int64_t>(cash);
    if (showAcknowledge) {
        if (UIManager* ui = UIManager::i.Get()) ui->ShowAcknowdePanel(cash);
    }
    if (cash > 0) {
        // Earnings fly from whoever took them (the player unless told otherwise) to the counter.
        const CoinAnimator* coins = _cashanimator.Get();
        Cues::Raise(GetWorld(),
                    Cue::Coins(collector != nullptr ? collector : GetWorld().FindWithTag("Player"),
                               coins != nullptr ? coins->targetPosition.Get() : nullptr, cash));
    }
    if (CoinAnimator* coins = _cashanimator.Get()) {
        // Coins are for earnings only, while the sound below also plays for spending.
        if (cash > 0) coins->Animate();
        if (VfxManager* vfx = VfxManager::i.Get()) vfx->CashAddedSFX();
    }
    bool saturated = false;
    _currentCash = SaturatingAdd(_currentCash, cash, saturated);
    if (saturated)
        LogError("cash " + std::to_string(cash) + " would overflow the balance; it stops at " +
                 std::to_string(_currentCash));
    SaveCash();
}

bool CashManager::CanMakePurchase(int cash) const {
    // Only compares and sets nothing aside. AddCash does not ask here, so a caller has to check
    // before it spends.
    return _currentCash >= cash;
}

void CashManager::SaveCash() {
    if (Text* counter = _cashUI.Get()) counter->SetText(std::to_string(_currentCash));
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_Cash, _currentCash);
}

}  // namespace lh
