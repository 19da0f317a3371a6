// The PC edit screen: opening on a station, selling parts, the price buttons and applying.
#include "game/stations/PCEditScreen.h"

#include <algorithm>

#include "game/state/CashManager.h"
#include "game/state/Notices.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PartKinds.h"
#include "game/stations/PartPrice.h"
#include "game/stations/PartRecord.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace lh {

LH_DEFINE_COMPONENT(PCEditScreen)

// In the part kinds' slot order.
const PCEditScreen::PartRow PCEditScreen::kRows[PartKinds::kCount] = {
    {&PCEditScreen::tIndex, &PCEditScreen::_table, &PCSlot::_checkTable, "Table sold for "},
    {&PCEditScreen::cIndiex, &PCEditScreen::_chair, &PCSlot::_checkChair, "chair sold for "},
    {&PCEditScreen::mrIndex, &PCEditScreen::_monitor, &PCSlot::_checkMonitor, "Monitor sold for "},
    {&PCEditScreen::cpIndex, &PCEditScreen::_cpu, &PCSlot::_checkCpu, "CPU sold for "},
    {&PCEditScreen::moIndex, &PCEditScreen::_mouse, &PCSlot::_checkMouse, "Mouse sold for "},
    {&PCEditScreen::kIndex, &PCEditScreen::_keyboard, &PCSlot::_checkKeboard, "keyboard sold for "},
};

namespace {
void Click() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
}
}  // namespace

void PCEditScreen::Describe(TypeBuilder<PCEditScreen>& t) {
    t.Field("_pcEditPanel", &PCEditScreen::_pcEditPanel)
        .Field("_plus", &PCEditScreen::_plus)
        .Field("minus", &PCEditScreen::minus)
        .Field("_pcAvalibleToggele", &PCEditScreen::_pcAvalibleToggele)
        .Field("_pcPriceTextBox", &PCEditScreen::_pcPriceTextBox)
        .Field("_table", &PCEditScreen::_table)
        .Field("_chair", &PCEditScreen::_chair)
        .Field("_monitor", &PCEditScreen::_monitor)
        .Field("_cpu", &PCEditScreen::_cpu)
        .Field("_mouse", &PCEditScreen::_mouse)
        .Field("_keyboard", &PCEditScreen::_keyboard)
        .State("price", &PCEditScreen::price)
        .State("maxPrice", &PCEditScreen::maxPrice)
        .State("minPrice", &PCEditScreen::minPrice)
        .State("isPcavlible", &PCEditScreen::isPcavlible)
        .State("CurrentSlot", &PCEditScreen::CurrentSlot)
        .State("tIndex", &PCEditScreen::tIndex)
        .State("cIndiex", &PCEditScreen::cIndiex)
        .State("mrIndex", &PCEditScreen::mrIndex)
        .State("cpIndex", &PCEditScreen::cpIndex)
        .State("moIndex", &PCEditScreen::moIndex)
        .State("kIndex", &PCEditScreen::kIndex)
        .Method("ShowEditScreen", &PCEditScreen::ShowEditScreen)
        .Method("setImages", &PCEditScreen::setImages)
        .Method("SellTable", &PCEditScreen::SellTable)
        .Method("SellChair", &PCEditScreen::SellChair)
        .Method("SellMonitor", &PCEditScreen::SellMonitor)
        .Method("SellCPU", &PCEditScreen::SellCPU)
        .Method("SellMouse", &PCEditScreen::SellMouse)
        .Method("SellKeyboard", &PCEditScreen::SellKeyboard)
        .Method("SetPrice", &PCEditScreen::SetPrice)
        .Method("OnEnableUsers", &PCEditScreen::OnEnableUsers)
        .Method("ApplySeetings", &PCEditScreen::ApplySeetings);
}

void PCEditScreen::OnEnable() {
    if (UIManager* hub = UIManager::i.Get())
        hub->openEditScreen.Register(
            this, [this](int opening, PCSlot* station) { ShowEditScreen(opening, station); });
}

void PCEditScreen::OnDisable() {
    if (UIManager* hub = UIManager::i.Get()) hub->openEditScreen.Unregister(this);
}

void PCEditScreen::ShowEditScreen(int Price, PCSlot* key) {
    // Opened again before it was applied (the hub opening it for a freshly built station): the
    // pictures of the last opening would stay up beside the new ones.
    if (SceneObject* panel = _pcEditPanel.Get(); panel != nullptr && panel->ActiveSelf()) HidePictures();
    CurrentSlot = key;
    if (key != nullptr) setImages(key->_selfKey);
    // The bounds are set afresh around each opening's price, so over several openings the price would
    // walk down past 0 and a visit would take cash from the player: 0 is the floor.
    price = std::max(Price, 0);
    maxPrice = price + kPriceReach;
    minPrice = std::max(price - kPriceReach, 0);
    isPcavlible = true;
    if (Toggle* toggle = _pcAvalibleToggele.Get()) toggle->SetIsOn(true);
    if (Text* text = _pcPriceTextBox.Get()) text->SetText(std::to_string(price));
    if (SceneObject* panel = _pcEditPanel.Get()) panel->SetActive(true);
}

void PCEditScreen::setImages(std::string key) {
    for (std::size_t k = 0; k < PartKinds::kCount; ++k) {
        const PartRow& row = kRows[k];
        // This screen opens only for complete stations; a missing entry reads as the first model.
        const int stored = PartRecord::ReadModel(*this, PartKinds::All()[k].kind, key);
        const int index = stored == -1 ? 0 : stored;
        this->*row.index = index;
        ShowPicture((this->*row.holder).Get(), index, true);
    }
}

void PCEditScreen::ShowPicture(SceneObject* holder, int index, bool shown) {
    if (holder == nullptr) return;
    SceneObject* picture = holder->Child(index);
    if (picture == nullptr) {
        if (shown)
            LogError("edit screen holder " + holder->Path() + " has no picture " + std::to_string(index) +
                     " (it has " + std::to_string(holder->ChildCount()) + ")");
        return;
    }
    picture->SetActive(shown);
}

void PCEditScreen::HidePictures() {
    for (const PartRow& row : kRows) ShowPicture((this->*row.holder).Get(), this->*row.index, false);
}

void PCEditScreen::Sell(std::size_t slot) {
    const PartRow& row = kRows[slot];
    const PcComponents kind = PartKinds::All()[slot].kind;
    PCSlot* station = CurrentSlot.Get();
    if (station == nullptr) return;
    if (PartRecord::ReadModel(*this, kind, station->_selfKey) == -1) {
        notices::Tell(*this, "That part is already sold");
        return;
    }
    CashManager* ledger = CashManager::i.Get();
    if (ledger == nullptr) {
        // Selling without a ledger would take the part and pay nothing.
        LogError("part not sold: the scene has no cash ledger to pay the refund into");
        return;
    }
    PartRecord::Write(*this, kind, station->_selfKey, -1);
    const int index = this->*row.index;
    ShowPicture((this->*row.holder).Get(), index, false);
    const int refund = PartPrice::Refund(kind, index);
    LogInfo(row.soldMessage + std::to_string(refund));
    ledger->AddCash(refund, false, CashKind::Parts);
    if (PcComponentsSpawner* spawner = PcComponentsSpawner::i.Get())
        spawner->SpawnComponent(kind, 0, false, station->_spawnPoint.Get(), false);
    station->*row.present = false;
    Click();
}

void PCEditScreen::SellTable() {
    Sell(0);
}
void PCEditScreen::SellChair() {
    Sell(1);
}
void PCEditScreen::SellMonitor() {
    Sell(2);
}
void PCEditScreen::SellCPU() {
    Sell(3);
}
void PCEditScreen::SellMouse() {
    Sell(4);
}
void PCEditScreen::SellKeyboard() {
    Sell(5);
}

void PCEditScreen::SetPrice(bool state) {
    if (state) {
        price += kPriceStep;
        if (Button* b = minus.Get()) b->SetInteractable(true);
    } else {
        price -= kPriceStep;
        if (Button* b = _plus.Get()) b->SetInteractable(true);
    }
    // A button left usable at a bound by an earlier opening must not carry the price past it.
    price = std::clamp(price, std::min(minPrice, maxPrice), maxPrice);
    if (price >= maxPrice) {
        if (Button* b = _plus.Get()) b->SetInteractable(false);
    } else if (price <= minPrice) {
        if (Button* b = minus.Get()) b->SetInteractable(false);
    }
    if (Text* text = _pcPriceTextBox.Get()) text->SetText(std::to_string(price));
    Click();
}

void PCEditScreen::OnEnableUsers() {
    if (const Toggle* toggle = _pcAvalibleToggele.Get()) isPcavlible = toggle->isOn;
    Click();
}

void PCEditScreen::ApplySeetings() {
    HidePictures();
    PCSlot* station = CurrentSlot.Get();
    UIManager* hub = UIManager::i.Get();
    if (hub != nullptr && (station == nullptr || hub->IsEditPending(station))) {
        hub->EditCompletePC(isPcavlible, price);
    } else if (station != nullptr) {
        // The hub has let go of this station's handler (the player walked off while the screen was
        // up, or on to another station, whose handler it now holds): the settings go to the station
        // itself rather than being lost or landing on the other one.
        station->MakeItAvalible(isPcavlible, price);
    }
    if (SceneObject* panel = _pcEditPanel.Get()) panel->SetActive(false);
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySFXofCorrect();
}

}  // namespace lh
