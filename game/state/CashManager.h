// The cash ledger: the player's money, its counter on screen and its saved value.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class CoinAnimator;
class Text;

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
    // True when the balance covers `cash` (equal is enough).
    bool CanMakePurchase(int cash) const;

  private:
    // Reads the balance, folding the former key into it.
    void Init();
    // Shows the balance on the counter and saves it.
    void SaveCash();
};

}  // namespace lh
