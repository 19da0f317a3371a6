// The cash ledger: the player's money, its counter on screen and its saved value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class CoinAnimator;
class SceneObject;
class Text;

// What a change of the balance was for, so an economy report can tell earnings and spending apart.
enum class CashKind : std::uint8_t {
    Other,       // anything not classified
    Customer,    // a customer's payment, a caught runner's too
    Reward,      // tasks, daily reward, videos, free cash, the first station's gift
    Parts,       // station parts bought, and refunds for parts sold back
    Robot,       // the cash robot
    Decoration,  // props, wall and floor textures
    Character,   // roster characters
    Food,        // restaurant meals
    Fee,         // fight entry fees, paid respawns
    Prize,       // fight winnings
};
inline constexpr int kCashKindCount = 10;
// The kind's name in reports: "other", "customers", …
std::string_view CashKindName(CashKind kind);

// Keeps the player's money. Every earning and spending goes through `AddCash`, which shows the new
// balance, plays the cash sound (and a coin burst for earnings) and saves it at once under "CashNew".
// When it starts it folds money saved under the former key "Cash" into the balance.
class CashManager : public Component {
    LH_COMPONENT(CashManager, Component)
  public:
    // The gameplay scene's ledger: a newer one destroys the older and takes its place.
    static inline Ref<CashManager> i;

    Ref<Text> _cashUI;                // the counter
    Ref<CoinAnimator> _cashanimator;  // the counter's coin burst; without it no coins and no sound
    int _currentCash = 0;             // cash; below zero only when a caller spent without asking

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CashManager>& t);
    // Takes over as the scene's ledger (destroying an older one) and reads the saved balance.
    void Awake() override;
    // Adds `cash` (negative to spend); `showAcknowledge` shows the amount in the acknowledgement panel.
    // A sum beyond the range of the balance stops at its end instead of wrapping round.
    void AddCash(int cash, bool showAcknowledge);
    // The same, classified: the sum is tallied under `kind` as earned (above zero) or spent (below).
    // Earnings' coins fly to the counter from `collector` (whoever took the money), else from the player.
    void AddCash(int cash, bool showAcknowledge, CashKind kind, SceneObject* collector = nullptr);
    // True when the balance covers `cash` (equal is enough).
    bool CanMakePurchase(int cash) const;
    // Totals since this ledger woke, by kind: earned as a positive sum, spent as a positive sum.
    std::int64_t Earned(CashKind kind) const { return _earned[static_cast<std::size_t>(kind)]; }
    std::int64_t Spent(CashKind kind) const { return _spent[static_cast<std::size_t>(kind)]; }

  private:
    // Reads the balance, folding the former key into it.
    void Init();
    // Shows the balance on the counter and saves it.
    void SaveCash();

    std::array<std::int64_t, kCashKindCount> _earned{};  // run-time tallies, never saved
    std::array<std::int64_t, kCashKindCount> _spent{};
};

}  // namespace lh
