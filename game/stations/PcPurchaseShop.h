// The PC purchase shop: picking one model per part kind for a station, the receipt and paying.
#pragma once

#include <array>
#include <string>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Button;
class PCComponent;
class PCTree;
class ShopSellector;
class Text;

// The screen in which the player equips one station: one pick per part kind from the catalogue, the
// picks shown in the component tree, a receipt with each part's price and the total, a quarter off for
// a watched video, and paying with the game's cash. What was bought goes to the station as one
// purchase text through the UI hub. It lives on the hub's object with its tree; during the guided task
// of buying a first PC a pointing hand leads from tab to tab and on to the purchase button.
class PcPurchaseShop : public Component {
    LH_COMPONENT(PcPurchaseShop, Component)
  public:
    std::string _currentSlotKey;        // the station being equipped; empty while the shop is closed
    Ref<SceneObject> _pcPurchasePanel;  // the whole shop screen
    Ref<SceneObject> _reciptPanel;      // the receipt
    Ref<SceneObject> _shopPanel;        // the catalogue: tabs and entries
    Ref<Button> _pcPurchaseButton;      // opens the receipt; usable once a table is there or picked
    // The receipt's price lines, one per kind, and its total and discount lines.
    Ref<Text> _tablePrice;
    Ref<Text> _chairPrice;
    Ref<Text> _monitorPrice;
    Ref<Text> _cpuPrice;
    Ref<Text> _mousePrice;
    Ref<Text> _keyboardPrice;
    Ref<Text> _totalPriceText;
    Ref<Text> _disscoutText;
    Ref<Text> _reasonText;  // the receipt's line saying why a payment did not go through; empty until then
    Ref<SceneObject> handPositon;   // the guided mode's pointing hand
    Ref<ShopSellector> _sellector;  // the catalogue's tab row; looked up when the guided mode starts
    bool inTut = false;             // guided mode
    // The picked model per kind; -1 = nothing picked.
    int _pcTable = -1;
    int _pcChair = -1;
    int _pcMonitor = -1;
    int _pcCPU = -1;
    int _pcMouse = -1;
    int _pcKeyboard = -1;
    int _totalPrice = 0;                      // cash to pay, less any discount taken
    std::string _componentsPurchased;         // the last purchase text handed over; empty before
    Ref<PCTree> _uiTreePcComponents;          // taken from this object on first opening
    Ref<PCComponent> _lastComponentSelected;  // the entry picked last; none at first
    PcComponents _lastComponentType = PcComponents::Table;

    static void Describe(TypeBuilder<PcPurchaseShop>& t);
    // Lets the UI hub open the shop for a station while it is live.
    void OnEnable() override;
    void OnDisable() override;

    // Opens the shop for station `key` with nothing picked (the UI hub's buy-parts button).
    void OnEnablePurchasePc(std::string key);
    // Closes the shop without buying.
    void OnDisablePurchasePc();
    // Records a pick of model `Index` of a kind and, in the guided mode, leads on to the next tab.
    void OnSelect(PcComponents componentType, int Index);
    // Moves the selection colour onto the entry just clicked.
    void ShowSelected(PCComponent* _component);
    // Opens the receipt with the picks' prices, the total and the discount on offer.
    void OnItemsSelected();
    // Back from the receipt to the catalogue; the picks stay.
    void OnBackReciptPanel();
    // Asks for a rewarded video that takes a quarter off the total.
    void OnGetDisscount();
    // Pays the total and hands the picks to the station; too little cash opens the hub's shop panel. A
    // payment refused leaves the receipt up.
    void OnMakePurchase();
    // Guided mode only: points the hand at a button and makes it usable.
    void setPoints(Button* objectt);
    // A side bar's click sound; `_type` is not used.
    void OnSiderBarClicked(int _type);
    // True when a table is picked or the station already has one: a station is built from its table.
    bool CheckIfTableIsPurchase();
    // Shows the pointing hand (a delayed call by name).
    void EnableHand();
    // Forgets the picks, the total and the purchase text.
    void initVariables();

  private:
    // The discount video was watched: a quarter of the then current total comes off.
    void OnRewardDiscount();
    // The pick of a kind; null for `PC`.
    int* PickOf(PcComponents kind);
    // The six picks as one purchase.
    PcParts Picks() const;
    // The pick fields, in the part kinds' slot order.
    static const std::array<int PcPurchaseShop::*, 6> kPicks;
    // The component tree, taken from this object the first time.
    PCTree* Tree();
    // The scene's form of `setPoints`: the button named by its path from a root.
    void setPointsAt(std::string buttonPath);

    // Receipts opened so far. A discount counts only on the receipt it was asked on, while that receipt
    // is still up: a video closed early stays pending with the ad manager and would otherwise take a
    // quarter off whatever total stands when some later video is watched.
    int _receiptCount = 0;
    // A discount asked on this receipt is still waiting for its video; asking again shows a video but
    // adds no second quarter.
    bool _discountPending = false;
};

}  // namespace lh
