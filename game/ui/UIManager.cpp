// The UI hub's prompts and their one-shot handlers, its notices and dialogs, and its forwards to the
// shop, the edit screen, the chores and the townspeople.
#include "game/ui/UIManager.h"

#include <string>
#include <utility>

#include "game/progress/LevelManager.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCSlot.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeEquipment.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(UIManager)

namespace {

// True when the component is of that type or derives from it.
bool IsOfType(const Component& c, std::string_view typeName) {
    for (const TypeInfo* t = &c.GetType(); t != nullptr; t = t->base) {
        if (t->name == typeName) return true;
    }
    return false;
}

// The first live component of that type at or below an object.
Component* FindBelow(const SceneObject& at, std::string_view typeName) {
    if (!at.ActiveInHierarchy()) return nullptr;
    for (const auto& c : at.Components()) {
        if (c->IsActiveAndEnabled() && IsOfType(*c, typeName)) return c.get();
    }
    for (const SceneObject* child : at.Children()) {
        if (Component* found = FindBelow(*child, typeName)) return found;
    }
    return nullptr;
}

}  // namespace

void UIManager::Describe(TypeBuilder<UIManager>& t) {
    t.Field("_actionButton", &UIManager::_actionButton)
        .Field("_doorButton", &UIManager::_doorButton)
        .Field("_controllerActionButton", &UIManager::_controllerActionButton)
        .Field("_pcButtons", &UIManager::_pcButtons)
        .Field("_pcEditButton", &UIManager::_pcEditButton)
        .Field("_characterSelectionPopUp", &UIManager::_characterSelectionPopUp)
        .Field("_purchaseCafePanel", &UIManager::_purchaseCafePanel)
        .Field("_chatbox", &UIManager::_chatbox)
        .Field("_shopPanel", &UIManager::_shopPanel)
        .Field("_levelComplete", &UIManager::_levelComplete)
        .Field("_vipPanel", &UIManager::_vipPanel)
        .Field("_adDialog", &UIManager::_adDialog)
        .Field("_fastFoodMenu", &UIManager::_fastFoodMenu)
        .Field("_cafeUpgradeDialog", &UIManager::_cafeUpgradeDialog)
        .Field("_pcScreen", &UIManager::_pcScreen)
        .Field("_characterSelectionPanel", &UIManager::_characterSelectionPanel)
        .Field("_joystick", &UIManager::_joystick)
        .Field("_showPlayerDiedPanel", &UIManager::_showPlayerDiedPanel)
        .Field("_fadeScreen", &UIManager::_fadeScreen)
        .Field("_acknowledge", &UIManager::_acknowledge)
        .Field("_allTaskComplete", &UIManager::_allTaskComplete)
        .Field("_tasksNPCCompletePanel", &UIManager::_tasksNPCCompletePanel)
        .Field("_rewardPanel", &UIManager::_rewardPanel)
        .Field("_fasTravelPanel", &UIManager::_fasTravelPanel)
        .Field("_dropButton", &UIManager::_dropButton)
        .Field("__acknowledgeText", &UIManager::__acknowledgeText)
        .Field("_doubleText", &UIManager::_doubleText)
        .Field("_chatBoxText", &UIManager::_chatBoxText)
        .Field("_cafeNameField", &UIManager::_cafeNameField)
        .Field("purchasing", &UIManager::purchasing)
        .Field("curentInteractor", &UIManager::curentInteractor)
        .Field("doubleReward", &UIManager::doubleReward)
        .Field("_currentIndexKey", &UIManager::_currentIndexKey)
        .Field("curentPcPrice", &UIManager::curentPcPrice)
        .Field("Key", &UIManager::Key)
        .Field("_cafePurchased", &UIManager::_cafePurchased)
        .Field("invokeStarted", &UIManager::invokeStarted)
        .Field("adDelayTime", &UIManager::adDelayTime)
        .Method("PlayerAction", &UIManager::PlayerAction)
        .Method("DoorInteraction", &UIManager::DoorInteraction)
        .Method("OnShowSelection", &UIManager::OnShowSelection)
        .Method("OnHideSelection", &UIManager::OnHideSelection)
        .Method("OnHideCharacterSelection", &UIManager::OnHideCharacterSelection)
        .Method("showControllerActionButton", &UIManager::showControllerActionButton)
        .Method("DropWeaponRight", &UIManager::DropWeaponRight)
        .Method("OpenPCPurcasePanel", &UIManager::OpenPCPurcasePanel)
        .Method("PurchasePC", &UIManager::PurchasePC)
        .Method("SellPC", &UIManager::SellPC)
        .Method("ShowPCEdit", &UIManager::ShowPCEdit)
        .Method("EditCompletePC", &UIManager::EditCompletePC)
        .Method("ShowChatBox", &UIManager::ShowChatBox)
        .Method("OnChat", &UIManager::OnChat)
        .Method("ShowAcknowdePanel", &UIManager::ShowAcknowdePanel)
        .Method("ShowLowBallance", &UIManager::ShowLowBallance)
        .Method("ShowFastTravelMenu", &UIManager::ShowFastTravelMenu)
        .Method("DisableFastTravelMenu", &UIManager::DisableFastTravelMenu)
        .Method("ShowCafeUpgradePanel", &UIManager::ShowCafeUpgradePanel)
        .Method("OpenPc", &UIManager::OpenPc)
        .Method("TaskComplete", &UIManager::TaskComplete)
        .Method("showTasksCompletePanel", &UIManager::showTasksCompletePanel);
}

void UIManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void UIManager::Fire(Interatcions& slot) {
    if (!slot) return;
    Interatcions handler = slot;
    handler();
    slot = nullptr;
}

void UIManager::Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void UIManager::ActionButtonSate(bool state, Interatcions callback) {
    simpleInteract = std::move(callback);
    Show(_actionButton, state);
}

void UIManager::PlayerAction() {
    if (simpleInteract) {
        Fire(simpleInteract);
    } else if (characterSelectionInteract) {
        Fire(characterSelectionInteract);
    } else {
        // The chore at hand (picking up, mopping, recycling, putting out a fire).
        Forward(SceneComponent("PlayerAction"), "DoAction", {});
    }
}

void UIManager::ShowDoorButton(bool v, Interatcions callback) {
    simpleInteract = std::move(callback);
    Show(_doorButton, v);
}

void UIManager::DoorInteraction() {
    Fire(simpleInteract);
}

void UIManager::ShowCharacterSelectionPopUp(bool v, Interatcions callback) {
    Show(_characterSelectionPopUp, v);
    characterSelectionInteract = std::move(callback);
}

void UIManager::OnShowSelection() {
    Show(_joystick, false);
    Show(_characterSelectionPanel, true);
    Fire(characterSelectionInteract);
    Show(_characterSelectionPopUp, false);
    characterSelectionInteract = nullptr;
}

void UIManager::OnHideSelection() {
    Show(_characterSelectionPopUp, false);
    characterSelectionInteract = nullptr;
}

void UIManager::OnHideCharacterSelection() {
    Show(_characterSelectionPanel, false);
    Show(_joystick, true);
    characterSelectionInteract = nullptr;
}

void UIManager::showControllerActionButton(bool state) {
    LogInfo(std::string("Setting State ui ") + BoolText(state));
    Show(_controllerActionButton, state);
}

void UIManager::DropWeaponRight() {
    if (auto* equipment = GetWorld().FindObjectOfType<MeleeEquipment>()) equipment->DropWeaponRight();
    Forward(SceneComponent("PlayerAction"), "DropObject", {});
    Show(_dropButton, false);
}

void UIManager::ShowPCOption(bool v, InteratcionsPram callback, std::string key) {
    Show(_pcButtons, v);
    _currentIndexKey = std::move(key);
    pramInteract = std::move(callback);
}

void UIManager::OpenPCPurcasePanel() {
    Show(_pcButtons, false);
    // The purchase goes to the station that opened the shop, even if the player steps out of its
    // trigger (which empties `pramInteract`) while choosing: the shop has taken the cash by then.
    _shopInteract = pramInteract;
    _shopKey = _shopInteract ? _currentIndexKey : std::string();
    Forward(OwnComponent("PcPurchaseShop"), "OnEnablePurchasePc", {Value(_currentIndexKey)});
}

void UIManager::PurchasePC(std::string text) {
    InteratcionsPram handler = _shopInteract ? _shopInteract : pramInteract;
    if (handler) handler(true, text);
    pramInteract = nullptr;
    _shopInteract = nullptr;
    _shopKey.clear();
}

bool UIManager::IsPurchasePending(std::string_view key) const {
    if (_shopInteract) return _shopKey == key;
    return pramInteract && _currentIndexKey == key;
}

void UIManager::SellPC() {
    if (pramInteract) {
        InteratcionsPram handler = pramInteract;
        handler(false, "-1");
    }
    pramInteract = nullptr;
    Show(_pcButtons, false);
}

void UIManager::ShowPCEditOption(InteratcionsPram callback, bool state, bool firstimeSetup, int price,
                                 PCSlot* station) {
    pramInteract2 = std::move(callback);
    curentPcPrice = price;
    Key = station;
    if (!firstimeSetup) {
        Show(_pcEditButton, state);
        return;
    }
    OpenEditScreen(curentPcPrice, Key.Get());
}

void UIManager::ShowPCEdit() {
    Show(_pcEditButton, false);
    if (pramInteract2) OpenEditScreen(curentPcPrice, Key.Get());
}

void UIManager::OpenEditScreen(int price, PCSlot* station) {
    // The station whose edit screen is open gets the apply, even if the player walks out of its trigger
    // (which empties `pramInteract2`) before applying.
    _editInteract = pramInteract2;
    _editStation = _editInteract ? station : nullptr;
    Forward(OwnComponent("PCEditScreen"), "ShowEditScreen", {Value(price), Value(Ref<Object>(station))});
}

void UIManager::EditCompletePC(bool available, int price) {
    InteratcionsPram handler = _editInteract ? _editInteract : pramInteract2;
    if (handler) handler(available, std::to_string(price));
    pramInteract2 = nullptr;
    _editInteract = nullptr;
    _editStation = nullptr;
}

bool UIManager::IsEditPending(const PCSlot* station) const {
    if (_editInteract) return _editStation.Get() == station;
    return pramInteract2 && Key.Get() == station;
}

void UIManager::ShowChatBox(std::string message, Component* townsperson) {
    curentInteractor = townsperson;
    if (Text* line = _chatBoxText.Get()) line->SetText(std::move(message));
    Show(_chatbox, true);
}

void UIManager::OnChat(bool accepted) {
    if (accepted) Forward(curentInteractor.Get(), "OnTaskAccepted", {});
    Show(_chatbox, false);
    curentInteractor = nullptr;
}

void UIManager::ShowAcknowdePanel(int cash) {
    Show(_acknowledge, true);
    if (Text* line = __acknowledgeText.Get()) line->SetText(std::to_string(cash));
}

void UIManager::ShowLowBallance() {
    Show(_shopPanel, true);
}

void UIManager::ShowFastTravelMenu() {
    Show(_fasTravelPanel, true);
}

void UIManager::DisableFastTravelMenu() {
    Show(_fasTravelPanel, false);
}

void UIManager::ShowCafeUpgradePanel(bool /*v*/) {
    // The only caller asks to show it; the flag never hid it.
    Show(_cafeUpgradeDialog, true);
}

void UIManager::OpenPc(bool v) {
    Show(_pcScreen, v);
}

void UIManager::TaskComplete() {
    Show(_levelComplete, true);
    // Closing the task and raising the saved index is the task chain's, once it keeps levels.
    if (LevelManager* level = LevelManager::i.Get();
        level != nullptr && level->GetType().FindMethod("LevelComplete"))
        Forward(level, "LevelComplete", {});
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
}

void UIManager::showTasksCompletePanel() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
    Show(_allTaskComplete, true);
}

Component* UIManager::OwnComponent(std::string_view typeName) const {
    for (const auto& c : GameObject().Components()) {
        if (IsOfType(*c, typeName)) return c.get();
    }
    return nullptr;
}

Component* UIManager::SceneComponent(std::string_view typeName) const {
    for (SceneObject* root : GetWorld().Roots()) {
        if (Component* found = FindBelow(*root, typeName)) return found;
    }
    return nullptr;
}

bool UIManager::Forward(Component* target, std::string_view method, std::vector<Value> args) const {
    // A part of the game that is not in this scene (or not built yet) simply is not called.
    if (target == nullptr) return false;
    Value result;
    std::string error;
    if (target->CallMethod(method, args, result, error)) return true;
    LogError("UI hub: " + std::string(method) + " on " + TextOf(target) + " failed: " + error);
    return false;
}

}  // namespace lh
