// The PC purchase shop: opening, picking, the receipt, the video discount and paying.
#include "game/stations/PcPurchaseShop.h"

#include "game/progress/LevelManager.h"
#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "game/state/Notices.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCComponent.h"
#include "game/stations/PCTree.h"
#include "game/stations/PartKinds.h"
#include "game/stations/PartPrice.h"
#include "game/stations/PartRecord.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/stations/PurchaseText.h"
#include "game/stations/ShopSellector.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(PcPurchaseShop)

// The picks, in the part kinds' slot order.
const std::array<int PcPurchaseShop::*, PartKinds::kCount> PcPurchaseShop::kPicks = {
    &PcPurchaseShop::_pcTable, &PcPurchaseShop::_pcChair, &PcPurchaseShop::_pcMonitor,
    &PcPurchaseShop::_pcCPU,   &PcPurchaseShop::_pcMouse, &PcPurchaseShop::_pcKeyboard};

namespace {
// The guided task of buying a first PC.
constexpr int kFirstPcTask = 4;
// s before the hand shows again after a guided pick.
constexpr float kHandDelay = 1.0f;

int CurrentTaskIndex() {
    const LevelManager* level = LevelManager::i.Get();
    // Without a task chain the game is in free play.
    return level != nullptr ? level->_currentTaskIndex : kFirstPcTask + 1;
}

void SetUsable(const Ref<Button>& button, bool usable) {
    if (Button* b = button.Get()) b->SetInteractable(usable);
}

void Write(const Ref<Text>& line, const std::string& text) {
    if (Text* t = line.Get()) t->SetText(text);
}

void Click() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
}
}  // namespace

void PcPurchaseShop::Describe(TypeBuilder<PcPurchaseShop>& t) {
    t.State("_currentSlotKey", &PcPurchaseShop::_currentSlotKey)
        .Field("_pcPurchasePanel", &PcPurchaseShop::_pcPurchasePanel)
        .Field("_reciptPanel", &PcPurchaseShop::_reciptPanel)
        .Field("_shopPanel", &PcPurchaseShop::_shopPanel)
        .Field("_pcPurchaseButton", &PcPurchaseShop::_pcPurchaseButton)
        .Field("_tablePrice", &PcPurchaseShop::_tablePrice)
        .Field("_chairPrice", &PcPurchaseShop::_chairPrice)
        .Field("_monitorPrice", &PcPurchaseShop::_monitorPrice)
        .Field("_cpuPrice", &PcPurchaseShop::_cpuPrice)
        .Field("_mousePrice", &PcPurchaseShop::_mousePrice)
        .Field("_keyboardPrice", &PcPurchaseShop::_keyboardPrice)
        .Field("_totalPriceText", &PcPurchaseShop::_totalPriceText)
        .Field("_disscoutText", &PcPurchaseShop::_disscoutText)
        .Field("_reasonText", &PcPurchaseShop::_reasonText)
        .Field("handPositon", &PcPurchaseShop::handPositon)
        .Field("_sellector", &PcPurchaseShop::_sellector)
        .State("inTut", &PcPurchaseShop::inTut)
        .State("_pcTable", &PcPurchaseShop::_pcTable)
        .State("_pcChair", &PcPurchaseShop::_pcChair)
        .State("_pcMonitor", &PcPurchaseShop::_pcMonitor)
        .State("_pcCPU", &PcPurchaseShop::_pcCPU)
        .State("_pcMouse", &PcPurchaseShop::_pcMouse)
        .State("_pcKeyboard", &PcPurchaseShop::_pcKeyboard)
        .State("_totalPrice", &PcPurchaseShop::_totalPrice)
        .State("_componentsPurchased", &PcPurchaseShop::_componentsPurchased)
        .State("_uiTreePcComponents", &PcPurchaseShop::_uiTreePcComponents)
        .State("_lastComponentSelected", &PcPurchaseShop::_lastComponentSelected)
        .State("_lastComponentType", &PcPurchaseShop::_lastComponentType)
        .Method("OnEnablePurchasePc", &PcPurchaseShop::OnEnablePurchasePc)
        .Method("OnDisablePurchasePc", &PcPurchaseShop::OnDisablePurchasePc)
        .Method("OnSelect", &PcPurchaseShop::OnSelect)
        .Method("ShowSelected", &PcPurchaseShop::ShowSelected)
        .Method("OnItemsSelected", &PcPurchaseShop::OnItemsSelected)
        .Method("OnBackReciptPanel", &PcPurchaseShop::OnBackReciptPanel)
        .Method("OnGetDisscount", &PcPurchaseShop::OnGetDisscount)
        .Method("OnRewardDiscount", &PcPurchaseShop::OnRewardDiscount)
        .Method("OnMakePurchase", &PcPurchaseShop::OnMakePurchase)
        .Method("setPoints", &PcPurchaseShop::setPointsAt)
        .Method("OnSiderBarClicked", &PcPurchaseShop::OnSiderBarClicked)
        .Method("CheckIfTableIsPurchase", &PcPurchaseShop::CheckIfTableIsPurchase)
        .Method("EnableHand", &PcPurchaseShop::EnableHand)
        .Method("initVariables", &PcPurchaseShop::initVariables);
}

PCTree* PcPurchaseShop::Tree() {
    if (!_uiTreePcComponents) _uiTreePcComponents = GetComponent<PCTree>();
    return _uiTreePcComponents.Get();
}

int* PcPurchaseShop::PickOf(PcComponents kind) {
    const int slot = PartKinds::SlotOf(kind);
    return slot < 0 ? nullptr : &(this->*kPicks[static_cast<std::size_t>(slot)]);
}

PcParts PcPurchaseShop::Picks() const {
    PcParts parts;
    for (std::size_t k = 0; k < PartKinds::kCount; ++k) parts.Set(PartKinds::All()[k].kind, this->*kPicks[k]);
    return parts;
}

void PcPurchaseShop::initVariables() {
    _totalPrice = 0;
    _pcTable = _pcChair = _pcMonitor = _pcCPU = _pcMouse = _pcKeyboard = -1;
    _componentsPurchased.clear();
}

void PcPurchaseShop::OnEnable() {
    UIManager* hub = UIManager::i.Get();
    if (hub == nullptr) return;
    hub->openShop.Register(this, [this](const std::string& key) { OnEnablePurchasePc(key); });
    hub->grantShopPicks.Register(this, [this] {
        if (UIManager* ui = UIManager::i.Get()) ui->PurchasePC(Picks());
        OnDisablePurchasePc();
    });
}

void PcPurchaseShop::OnDisable() {
    if (UIManager* hub = UIManager::i.Get()) {
        hub->openShop.Unregister(this);
        hub->grantShopPicks.Unregister(this);
    }
}

void PcPurchaseShop::OnEnablePurchasePc(std::string key) {
    PCTree* tree = Tree();
    initVariables();
    _currentSlotKey = std::move(key);
    SetShown(_pcPurchasePanel, true);
    SetShown(_shopPanel, true);
    SetUsable(_pcPurchaseButton, false);
    if (tree != nullptr) tree->Init(_currentSlotKey);
    if (CurrentTaskIndex() == kFirstPcTask) {
        SetShown(handPositon, true);
        // A receipt left up by a shop closed from outside would offer Pay beside the catalogue, at the
        // total of 0 just reset, for whatever is picked next.
        SetShown(_reciptPanel, false);
        inTut = true;
        if (!_sellector) {
            // The shop's own row first: the cafe tablet has a row of its own.
            if (SceneObject* screen = _pcPurchasePanel.Get())
                _sellector = screen->GetComponentInChildren<ShopSellector>();
            if (!_sellector) _sellector = GetWorld().FindObjectOfType<ShopSellector>();
        }
    } else {
        SetShown(handPositon, false);
        SetShown(_reciptPanel, false);
        inTut = false;
    }
}

void PcPurchaseShop::OnDisablePurchasePc() {
    _currentSlotKey.clear();
    SetShown(_pcPurchasePanel, false);
}

void PcPurchaseShop::OnSelect(PcComponents componentType, int Index) {
    int* pick = PickOf(componentType);
    if (pick == nullptr) return;
    // A pick the catalogue cannot place would be paid for and then refused by the station.
    const PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get();
    if (Index < 0 || (catalogue != nullptr && Index >= catalogue->ModelCount(componentType))) {
        LogError("shop entry of kind " + std::to_string(static_cast<int>(componentType)) + " offers model " +
                 std::to_string(Index) + ", which the part catalogue does not have; the pick is ignored");
        return;
    }
    SetShown(handPositon, false);
    *pick = Index;
    if (PCTree* tree = Tree()) tree->SetImage(componentType, Index);
    // The tab the guided mode opens next: the tabs stand in slot order; -1 after the last.
    const int slot = PartKinds::SlotOf(componentType);
    const int nextTab = slot + 1 < static_cast<int>(PartKinds::kCount) ? slot + 1 : -1;
    if (CheckIfTableIsPurchase()) SetUsable(_pcPurchaseButton, true);
    if (!inTut) return;
    if (nextTab != -1) {
        if (ShopSellector* row = _sellector.Get()) row->OnTopBarCicked(nextTab);
        SetUsable(_pcPurchaseButton, false);
    } else {
        SetUsable(_pcPurchaseButton, true);
        SceneObject* hand = handPositon.Get();
        if (Button* button = _pcPurchaseButton.Get(); hand != nullptr && button != nullptr)
            hand->SetPosition(button->GameObject().Position());
    }
    Invoke("EnableHand", kHandDelay);
}

void PcPurchaseShop::ShowSelected(PCComponent* _component) {
    PCComponent* last = _lastComponentSelected.Get();
    if (last != nullptr && _component != nullptr && last != _component &&
        last->_selfType == _component->_selfType)
        last->SetSellectedSprite(false);
    _lastComponentSelected = _component;
    if (_component == nullptr) return;
    _lastComponentType = _component->_selfType;
    _component->SetSellectedSprite(true);
}

void PcPurchaseShop::OnItemsSelected() {
    Click();
    ++_receiptCount;
    _discountPending = false;
    SetShown(_reciptPanel, true);
    SetShown(_shopPanel, false);
    // The receipt's price lines, in slot order.
    static constexpr Ref<Text> PcPurchaseShop::*kLines[PartKinds::kCount] = {
        &PcPurchaseShop::_tablePrice, &PcPurchaseShop::_chairPrice, &PcPurchaseShop::_monitorPrice,
        &PcPurchaseShop::_cpuPrice,   &PcPurchaseShop::_mousePrice, &PcPurchaseShop::_keyboardPrice};
    long long total = 0;
    for (std::size_t k = 0; k < PartKinds::kCount; ++k) {
        const int amount = PartPrice::Cost(PartKinds::All()[k].kind, this->*kPicks[k]);
        Write(this->*kLines[k], std::to_string(amount));
        total += amount;
    }
    _totalPrice = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
    Write(_totalPriceText, std::to_string(_totalPrice));
    Write(_disscoutText, "Disscount 25% " + std::to_string(PartPrice::Quarter(_totalPrice)));
    Write(_reasonText, "");
}

void PcPurchaseShop::OnBackReciptPanel() {
    SetShown(_reciptPanel, false);
    SetShown(_shopPanel, true);
}

void PcPurchaseShop::OnGetDisscount() {
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) {
        LogError("no ad manager to show the discount video; the total stays");
        return;
    }
    if (_discountPending) {
        // The handler of the video closed early is still waiting: the next one watched runs it.
        ads->ShowReward();
        return;
    }
    _discountPending = true;
    // Held by reference, so that a video finishing after the scene went away reaches nothing.
    ads->ShowReward([self = Ref<PcPurchaseShop>(this), receipt = _receiptCount] {
        PcPurchaseShop* shop = self.Get();
        if (shop == nullptr || receipt != shop->_receiptCount) return;
        shop->_discountPending = false;
        const SceneObject* panel = shop->_reciptPanel.Get();
        if (panel == nullptr || panel->ActiveInHierarchy()) shop->OnRewardDiscount();
    });
}

void PcPurchaseShop::OnRewardDiscount() {
    _totalPrice -= PartPrice::Quarter(_totalPrice);
    Write(_totalPriceText, std::to_string(_totalPrice));
}

void PcPurchaseShop::OnMakePurchase() {
    CashManager* ledger = CashManager::i.Get();
    UIManager* hub = UIManager::i.Get();
    if (ledger == nullptr || hub == nullptr) {
        // Paying without a hub to hand the parts on would take the cash for nothing.
        LogError(std::string("PC purchase refused: the scene has no ") +
                 (ledger == nullptr ? "cash ledger" : "UI hub"));
        return;
    }
    if (!ledger->CanMakePurchase(_totalPrice)) {
        hub->ShowLowBallance();
        return;
    }
    if (!hub->IsPurchasePending(_currentSlotKey)) {
        // The hub holds no handler of this station (the shop was opened other than from the station's
        // option panel, or that purchase already went through): the parts would land nowhere.
        LogError("PC purchase for station \"" + _currentSlotKey +
                 "\" refused: no station is waiting for these parts; no cash taken");
        // The receipt stays up with the picks, as it does when cash is short, and says why.
        Write(_reasonText, "No PC is waiting for these parts: open the shop from the PC itself.");
        return;
    }
    ledger->AddCash(-_totalPrice, false, CashKind::Parts);
    notices::Confirm(*this, "PC parts bought", _totalPrice);
    const PcParts bought = Picks();
    _componentsPurchased = PurchaseText::Format(bought);
    hub->PurchasePC(bought);
    SetShown(_reciptPanel, false);
    SetShown(_pcPurchasePanel, false);
}

void PcPurchaseShop::setPoints(Button* objectt) {
    if (!inTut || objectt == nullptr) return;
    const SceneObject& target = objectt->GameObject();
    const SceneObject* point = target.ChildCount() > 1 ? target.Child(1) : target.Child(0);
    if (point == nullptr) point = &target;
    if (SceneObject* hand = handPositon.Get()) hand->SetPosition(point->Position());
    objectt->SetInteractable(true);
}

void PcPurchaseShop::setPointsAt(std::string buttonPath) {
    SceneObject* target = GetWorld().FindPath(buttonPath);
    Button* button = target != nullptr ? target->GetComponent<Button>() : nullptr;
    if (button == nullptr) {
        LogError("PC shop: no button at \"" + buttonPath + "\" for the guiding hand to point at");
        return;
    }
    setPoints(button);
}

void PcPurchaseShop::OnSiderBarClicked(int /*_type*/) {
    Click();
}

bool PcPurchaseShop::CheckIfTableIsPurchase() {
    return _pcTable != -1 || PartRecord::ReadModel(*this, PcComponents::Table, _currentSlotKey) != -1;
}

void PcPurchaseShop::EnableHand() {
    SetShown(handPositon, true);
}

}  // namespace lh
