// The UI hub's prompts and their one-shot handlers, its notices and dialogs, its typed calls to the shop,
// the edit screen, the chores and the townspeople, and the level flow with its reward and ad pacing.
#include "game/ui/UIManager.h"

#include <string>
#include <utility>

#include "game/cafe/InternetCafeManager.h"
#include "game/progress/LevelManager.h"
#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PurchaseText.h"
#include "game/ui/Setting.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeEquipment.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace lh {

// Stands between world objects, the on-screen buttons and panels, and the services behind them. A
// world object leaves a handler in a slot and raises a prompt; the button's method runs that
// handler and empties the slot. Opening the shop or the edit screen copies the station's handler
// aside, so the answer still reaches that station after the player has moved on. Task completion,
// the take-over and the interstitial pacing run as chains of delayed calls, each step scheduling
// the next by name. Prompts go through ShowPrompt so that HoldPrompts can park them, while other
// panels are switched directly with Show.
LH_DEFINE_COMPONENT(UIManager)

void UIManager::Describe(TypeBuilder<UIManager>& t) {
    // The strings are what callers by name use, so renaming a C++ method must leave its string
    // alone. Invoke in this class relies on "CafeTakeOverComplete", "PcScreenTaskComplete",
    // "ShowAd" and "ShowAdWidDelay". "PurchasePC" is bound to PurchaseFromText, because a caller
    // by name brings text while the C++ PurchasePC takes parsed parts.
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
        .Field("_acknowledgeText", &UIManager::_acknowledgeText)
        .Field("_doubleText", &UIManager::_doubleText)
        .Field("_chatBoxText", &UIManager::_chatBoxText)
        .Field("_cafeNameField", &UIManager::_cafeNameField)
        .State("purchasing", &UIManager::purchasing)
        .State("curentInteractor", &UIManager::curentInteractor)
        .State("doubleReward", &UIManager::doubleReward)
        .State("_currentIndexKey", &UIManager::_currentIndexKey)
        .State("curentPcPrice", &UIManager::curentPcPrice)
        .State("Key", &UIManager::Key)
        .State("_cafePurchased", &UIManager::_cafePurchased)
        .State("invokeStarted", &UIManager::invokeStarted)
        .Field("adDelayTime", &UIManager::adDelayTime)
        .Method("PlayerAction", &UIManager::PlayerAction)
        .Method("DoorInteraction", &UIManager::DoorInteraction)
        .Method("OnShowSelection", &UIManager::OnShowSelection)
        .Method("OnHideSelection", &UIManager::OnHideSelection)
        .Method("OnHideCharacterSelection", &UIManager::OnHideCharacterSelection)
        .Method("showControllerActionButton", &UIManager::showControllerActionButton)
        .Method("ControllerAttack", &UIManager::ControllerAttack)
        .Method("DropWeaponRight", &UIManager::DropWeaponRight)
        .Method("OpenPCPurcasePanel", &UIManager::OpenPCPurcasePanel)
        .Method("PurchasePC", &UIManager::PurchaseFromText)
        .Method("SellPC", &UIManager::SellPC)
        .Method("ShowPCEdit", &UIManager::ShowPCEdit)
        .Method("EditCompletePC", &UIManager::EditCompletePC)
        .Method("OnChat", &UIManager::OnChat)
        .Method("ShowAcknowdePanel", &UIManager::ShowAcknowdePanel)
        .Method("ShowLowBallance", &UIManager::ShowLowBallance)
        .Method("ShowFastTravelMenu", &UIManager::ShowFastTravelMenu)
        .Method("DisableFastTravelMenu", &UIManager::DisableFastTravelMenu)
        .Method("ShowCafeUpgradePanel", &UIManager::ShowCafeUpgradePanel)
        .Method("OpenPc", &UIManager::OpenPc)
        .Method("showTasksCompletePanel", &UIManager::showTasksCompletePanel)
        .Method("TaskComplete", &UIManager::TaskComplete)
        .Method("CafeTakeOverComplete", &UIManager::CafeTakeOverComplete)
        .Method("PcScreenTaskComplete", &UIManager::PcScreenTaskComplete)
        .Method("OnPcScreenLevelComplete", &UIManager::OnPcScreenLevelComplete)
        .Method("NextLevel", &UIManager::NextLevel)
        .Method("ShowFadeScreen", &UIManager::ShowFadeScreen)
        .Method("showTasksNPCCompletePanel", &UIManager::showTasksNPCCompletePanel)
        .Method("ShowCafePurchasePanel", &UIManager::ShowCafePurchasePanel)
        .Method("PurchaseCafe", &UIManager::PurchaseCafe)
        .Method("CloseCafePurchasePanel", &UIManager::CloseCafePurchasePanel)
        .Method("DoubleReward", &UIManager::DoubleReward)
        .Method("OnGetDoubleReward", &UIManager::OnGetDoubleReward)
        .Method("DoubleRewardMoney", &UIManager::DoubleRewardMoney)
        .Method("ShowVIPPanel", &UIManager::ShowVIPPanel)
        .Method("VipCustomer", &UIManager::VipCustomer)
        .Method("RewardShownVip", &UIManager::RewardShownVip)
        .Method("VideoUnlock", &UIManager::VideoUnlock)
        .Method("UnlockPcReward", &UIManager::UnlockPcReward)
        .Method("StartAdInvoke", &UIManager::StartAdInvoke)
        .Method("ShowAd", &UIManager::ShowAd)
        .Method("ShowAdWidDelay", &UIManager::ShowAdWidDelay)
        .Method("OnInterClosed", &UIManager::OnInterClosed)
        .Method("HideAdDialog", &UIManager::HideAdDialog)
        .Method("GamePause", &UIManager::GamePause)
        .Method("RestratScene", &UIManager::RestratScene)
        .Method("MainMenu", &UIManager::MainMenu)
        .Method("Home", &UIManager::Home)
        .Method("ResPawnPlayer", &UIManager::ResPawnPlayer);
}

// A later hub returns before touching `i`, so handlers already registered with the first one stay
// reachable.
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
    // Clears just the slot that was passed in. A handler from simpleInteract that raises the
    // character-selection pop-up therefore keeps that new handler, as it lives in the other slot.
    slot = nullptr;
}

void UIManager::Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

namespace {

// The prompts world objects raise, in the order of their kept states.
constexpr Ref<SceneObject> UIManager::*kPrompts[] = {&UIManager::_actionButton, &UIManager::_doorButton,
                                                     &UIManager::_pcButtons, &UIManager::_pcEditButton,
                                                     &UIManager::_characterSelectionPopUp};

}  // namespace

// While prompts are held, the request is recorded at the prompt's position in kPrompts. A new
// prompt sent through here needs an entry in that table, or what is asked of it during a hold is
// lost.
void UIManager::ShowPrompt(Ref<SceneObject> UIManager::*prompt, bool shown) {
    if (!_promptsHeld) return Show(this->*prompt, shown);
    for (std::size_t k = 0; k < std::size(kPrompts); ++k) {
        if (kPrompts[k] == prompt) _promptsWanted[k] = shown;
    }
}

bool UIManager::StillApplies(Ref<SceneObject> UIManager::*prompt) const {
    // A station's panel or the selection's pop-up whose handler was used up meanwhile (the purchase
    // handed over under the shot) has nothing left to do.
    if (prompt == &UIManager::_pcButtons) return static_cast<bool>(pramInteract);
    if (prompt == &UIManager::_pcEditButton) return static_cast<bool>(pramInteract2);
    if (prompt == &UIManager::_characterSelectionPopUp) return static_cast<bool>(characterSelectionInteract);
    // The action and door buttons return on the last request alone. An empty simpleInteract does
    // not make the action button idle, since PlayerAction can still fall back to the chore.
    return true;
}

void UIManager::HoldPrompts(bool held) {
    // The two arrays are matched by index, so a sixth prompt needs a sixth flag; this stops the
    // build when just one of them grows.
    static_assert(std::size(kPrompts) == std::tuple_size_v<decltype(_promptsWanted)>);
    // A second hold in a row must not run the loop: it would find the prompts already hidden and
    // overwrite the remembered states with false.
    if (held == _promptsHeld) return;
    for (std::size_t k = 0; k < std::size(kPrompts); ++k) {
        const Ref<SceneObject>& prompt = this->*kPrompts[k];
        if (held) {
            const SceneObject* object = prompt.Get();
            _promptsWanted[k] = object != nullptr && object->ActiveSelf();
            Show(prompt, false);
        } else {
            // Uses Show, not ShowPrompt, because _promptsHeld is still true during the release and
            // ShowPrompt would merely record the request again.
            Show(prompt, _promptsWanted[k] && StillApplies(kPrompts[k]));
        }
    }
    _promptsHeld = held;
}

// The handler is stored at once even while prompts are held; just the button's visibility waits.
// Passing no callback empties the slot, which the door button uses too.
void UIManager::ActionButtonSate(bool state, Interatcions callback) {
    simpleInteract = std::move(callback);
    ShowPrompt(&UIManager::_actionButton, state);
}

void UIManager::PlayerAction() {
    // One press runs one branch. With both slots filled, the first press runs simpleInteract and
    // empties it, the second runs the character selection's handler, and the third reaches the
    // chore.
    if (simpleInteract) {
        Fire(simpleInteract);
    } else if (characterSelectionInteract) {
        Fire(characterSelectionInteract);
    } else {
        // The chore at hand (picking up, mopping, recycling, putting out a fire).
        doChore.Call();
    }
}

void UIManager::ShowDoorButton(bool v, Interatcions callback) {
    simpleInteract = std::move(callback);
    ShowPrompt(&UIManager::_doorButton, v);
}

void UIManager::DoorInteraction() {
    Fire(simpleInteract);
}

void UIManager::ShowCharacterSelectionPopUp(bool v, Interatcions callback) {
    ShowPrompt(&UIManager::_characterSelectionPopUp, v);
    characterSelectionInteract = std::move(callback);
}

void UIManager::OnShowSelection() {
    Show(_joystick, false);
    Show(_characterSelectionPanel, true);
    Fire(characterSelectionInteract);
    // Hiding comes after the handler has run, so a handler that raises the pop-up again still ends
    // with it hidden and its slot empty.
    ShowPrompt(&UIManager::_characterSelectionPopUp, false);
    characterSelectionInteract = nullptr;
}

void UIManager::OnHideSelection() {
    ShowPrompt(&UIManager::_characterSelectionPopUp, false);
    characterSelectionInteract = nullptr;
}

void UIManager::OnHideCharacterSelection() {
    Show(_characterSelectionPanel, false);
    Show(_joystick, true);
    // Drops whatever was stored while the selection was open; otherwise the second branch of
    // PlayerAction would run it on a later press of the action button.
    characterSelectionInteract = nullptr;
}

void UIManager::ControllerAttack() {
    SceneObject* player = GetWorld().FindWithTag("Player");
    if (auto* controller = player != nullptr ? player->GetComponent<ThirdPersonController>() : nullptr)
        controller->Attack();
}

void UIManager::showControllerActionButton(bool state) {
    LogInfo(state ? "Setting State ui True" : "Setting State ui False");
    Show(_controllerActionButton, state);
}

void UIManager::DropWeaponRight() {
    // The weapon and the carried object have separate owners, so both are told on each press, and
    // the button is hidden whichever of them had something to drop.
    if (auto* equipment = GetWorld().FindObjectOfType<MeleeEquipment>()) equipment->DropWeaponRight();
    dropCarried.Call();
    Show(_dropButton, false);
}

// A station withdraws its offer by calling this with false and an empty callback. That clears
// pramInteract but leaves _shopInteract, so a shop already open for the station keeps its target.
void UIManager::ShowPCOption(bool v, InteratcionsPram callback, std::string key) {
    ShowPrompt(&UIManager::_pcButtons, v);
    _currentIndexKey = std::move(key);
    pramInteract = std::move(callback);
}

void UIManager::OpenPCPurcasePanel() {
    ShowPrompt(&UIManager::_pcButtons, false);
    // The purchase goes to the station that opened the shop, even if the player steps out of its
    // trigger (which empties `pramInteract`) while choosing: the shop has taken the cash by then.
    _shopInteract = pramInteract;
    // The key is kept just as long as there is a handler to go with it. The shop is opened either
    // way, and IsPurchasePending tells it whether a purchase would reach the station.
    _shopKey = _shopInteract ? _currentIndexKey : std::string();
    openShop.Call(_currentIndexKey);
}

// A text that fails to parse clears the same three members as a completed purchase, so a later
// purchase finds no station until one offers its options again.
void UIManager::PurchaseFromText(std::string text) {
    const PurchaseText purchase = PurchaseText::Parse(text);
    if (purchase.ok) return PurchasePC(purchase.parts);
    LogError(purchase.error);
    pramInteract = nullptr;
    _shopInteract = nullptr;
    _shopKey.clear();
}

// The handler saved when the shop opened wins over the one in range. Say station "a" opened the
// shop and the player then walked to "b": pramInteract now belongs to "b", but the parts go to
// "a". Both slots are emptied afterwards, whichever supplied the handler, so one purchase is
// delivered once.
void UIManager::PurchasePC(const PcParts& parts) {
    InteratcionsPram handler = _shopInteract ? _shopInteract : pramInteract;
    if (handler) handler(true, parts);
    pramInteract = nullptr;
    _shopInteract = nullptr;
    _shopKey.clear();
}

// Mirrors the choice PurchasePC makes and has to change along with it. With the shop opened for
// "a" and the player now at "b", it is true for "a" and false for "b", although _currentIndexKey
// is "b".
bool UIManager::IsPurchasePending(std::string_view key) const {
    if (_shopInteract) return _shopKey == key;
    return pramInteract && _currentIndexKey == key;
}

void UIManager::SellPC() {
    if (pramInteract) {
        InteratcionsPram handler = pramInteract;
        // The first argument tells the station a sale from a purchase: false here with empty
        // parts, true in PurchasePC. A sale goes to the station whose options are up and does not
        // look at _shopInteract.
        handler(false, PcParts());
    }
    pramInteract = nullptr;
    ShowPrompt(&UIManager::_pcButtons, false);
}

void UIManager::ShowPCEditOption(InteratcionsPrice callback, bool state, bool firstimeSetup, int price,
                                 PCSlot* station) {
    // Handler, price and station are stored before either path, because ShowPCEdit reads them
    // later when the button is pressed. On a first setup `state` is ignored and the edit button is
    // left as it was.
    pramInteract2 = std::move(callback);
    curentPcPrice = price;
    Key = station;
    if (!firstimeSetup) {
        ShowPrompt(&UIManager::_pcEditButton, state);
        return;
    }
    OpenEditScreen(curentPcPrice, Key.Get());
}

void UIManager::ShowPCEdit() {
    ShowPrompt(&UIManager::_pcEditButton, false);
    if (pramInteract2) OpenEditScreen(curentPcPrice, Key.Get());
}

void UIManager::OpenEditScreen(int price, PCSlot* station) {
    // The station whose edit screen is open gets the apply, even if the player walks out of its trigger
    // (which empties `pramInteract2`) before applying.
    _editInteract = pramInteract2;
    // Saved as a pair: without a handler the station is dropped too, so IsEditPending falls back
    // to the station in range. Opening the screen for another station replaces the pair, and the
    // apply then goes to the newer one.
    _editStation = _editInteract ? station : nullptr;
    openEditScreen.Call(price, station);
}

// Prefers the station whose screen was opened over the one in range, as PurchasePC does. The new
// price goes to the handler alone; curentPcPrice keeps its value until ShowPCEditOption stores
// another.
void UIManager::EditCompletePC(bool available, int price) {
    InteratcionsPrice handler = _editInteract ? _editInteract : pramInteract2;
    if (handler) handler(available, price);
    pramInteract2 = nullptr;
    _editInteract = nullptr;
    _editStation = nullptr;
}

// Must follow the same order of choice as EditCompletePC, or the edit screen would be told about a
// different station than the one that gets the apply.
bool UIManager::IsEditPending(const PCSlot* station) const {
    if (_editInteract) return _editStation.Get() == station;
    return pramInteract2 && Key.Get() == station;
}

// The box holds one request. A second message replaces the text, the townsperson and the callback,
// and the callback of an unanswered request is dropped without being run.
void UIManager::ShowChatBox(std::string message, Component* townsperson, Interatcions onAccepted) {
    curentInteractor = townsperson;
    _chatAccepted = std::move(onAccepted);
    if (Text* line = _chatBoxText.Get()) line->SetText(std::move(message));
    Show(_chatbox, true);
}

void UIManager::OnChat(bool accepted) {
    // Taken out first, so that a request the handler raises at once keeps its own callback.
    Interatcions handler = std::exchange(_chatAccepted, nullptr);
    // Read before the reference is cleared below. The box is also closed before the handler runs,
    // so a handler that calls ShowChatBox leaves the new message open with its own townsperson.
    const bool present = static_cast<bool>(curentInteractor);
    curentInteractor = nullptr;
    Show(_chatbox, false);
    if (accepted && present && handler) handler();
}

void UIManager::ShowAcknowdePanel(int cash) {
    Show(_acknowledge, true);
    if (Text* line = _acknowledgeText.Get()) line->SetText(std::to_string(cash));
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

void UIManager::showTasksCompletePanel() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
    Show(_allTaskComplete, true);
}

namespace {

constexpr float kTaskCompleteDelay = 2.0f;  // s from the take-over or the tablet button to the panel
constexpr float kAdNoticeTime = 4.0f;       // s the notice stays before an interstitial
constexpr int kVipReward = 500;             // cash for a watched VIP video
constexpr int kGameplayScene = 2;           // build positions
constexpr int kMainMenuScene = 1;

}  // namespace

bool UIManager::TaskComplete(GuidedTask task) {
    LevelManager* level = LevelManager::i.Get();
    const int index = static_cast<int>(task);
    if (level == nullptr) {
        LogError("UI hub: task " + std::to_string(index) + " reported done without a task chain");
        return false;
    }
    // Tested before anything is shown or counted, so a rejected report leaves the panel, the
    // effect and the task chain untouched, and the caller gets false.
    if (!level->IsCurrentTask(task)) {
        LogInfo("UI hub: task " + std::to_string(index) + " reported done while the current task is " +
                std::to_string(level->_currentTaskIndex) + ": ignored");
        return false;
    }
    Show(_levelComplete, true);
    level->LevelComplete();
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
    return true;
}

void UIManager::CafeTakeOverComplete() {
    TaskComplete(GuidedTask::TakeOver);
}

void UIManager::PcScreenTaskComplete() {
    TaskComplete(GuidedTask::Tablet);
}

// Nothing here blocks a second press. Should two delayed reports arrive, the current-task check in
// TaskComplete drops the one that comes after the task has closed.
void UIManager::OnPcScreenLevelComplete() {
    Invoke("PcScreenTaskComplete", kTaskCompleteDelay);
}

void UIManager::NextLevel() {
    Show(_levelComplete, false);
    ShowFadeScreen();
    LevelManager* level = LevelManager::i.Get();
    if (level == nullptr) return;
    level->Init();
    // The index is read after Init, so it belongs to the task just set up. Index 3 returns here
    // and index 4 goes on to the interstitial; free play is asked about separately, so it gets one
    // whatever its index.
    if (!LevelManager::IsFreePlay(level->_currentTaskIndex) && level->_currentTaskIndex < 4) return;
    if (AdsManger* ads = AdsFor("the interstitial after a task")) ads->ShowInter();
}

void UIManager::ShowFadeScreen() {
    // Switching off first makes the next line a real activation; on a screen that is still active,
    // showing it again would change nothing.
    Show(_fadeScreen, false);
    Show(_fadeScreen, true);
}

void UIManager::showTasksNPCCompletePanel() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
    Show(_tasksNPCCompletePanel, true);
}

void UIManager::ShowCafePurchasePanel() {
    if (_cafePurchased) return;
    // Records that the panel was shown, not that the cafe was bought; `purchasing` stands for
    // that. The flag keeps the panel and its effect from starting again on repeated calls.
    _cafePurchased = true;
    Show(_purchaseCafePanel, true);
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayStartVoiceEffect();
}

void UIManager::PurchaseCafe(bool purchased) {
    const InputField* field = _cafeNameField.Get();
    if (auto* cafe = GetWorld().FindObjectOfType<InternetCafeManager>())
        cafe->setCafeName(field != nullptr ? field->text : std::string());
    // The name has been set by now, so declining renames the cafe as well. Declining also returns
    // with the panel still open, and closing it is left to CloseCafePurchasePanel. A repeated
    // acceptance stops here too, so the key is written and the timer started once.
    if (purchasing || !purchased) return;
    purchasing = true;
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_Cafe, 1);
    Show(_purchaseCafePanel, false);
    Invoke("CafeTakeOverComplete", kTaskCompleteDelay);
}

void UIManager::CloseCafePurchasePanel() {
    Show(_purchaseCafePanel, false);
    // Shown once per visit of the point: a player who said "not now" can come back for it.
    if (!purchasing) _cafePurchased = false;
}

void UIManager::DoubleReward(int reward) {
    Show(_rewardPanel, true);
    if (Text* line = _doubleText.Get()) line->SetText(std::to_string(reward));
    doubleReward = reward;
}

void UIManager::OnGetDoubleReward() {
    // Nothing is paid here. The panel and the offered amount stay as they are until the callback
    // runs, so without an ad manager the offer simply remains.
    if (AdsManger* ads = AdsFor("the double reward"))
        ads->ShowReward(AdsManger::OnRewardComplete::Bind(*this, &UIManager::DoubleRewardMoney));
}

void UIManager::DoubleRewardMoney() {
    LogInfo("Vide Reward complete");
    Show(_rewardPanel, false);
    // One video pays one offer: a second earned reward finds nothing left to pay.
    const int reward = std::exchange(doubleReward, 0);
    if (CashManager* cash = CashManager::i.Get(); cash != nullptr && reward > 0)
        cash->AddCash(reward, true, CashKind::Reward);
}

void UIManager::ShowVIPPanel() {
    Show(_vipPanel, true);
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayStartVoiceEffect();
}

void UIManager::VipCustomer(bool accept) {
    if (accept) {
        if (AdsManger* ads = AdsFor("the VIP customer"))
            ads->ShowReward(AdsManger::OnRewardComplete::Bind(*this, &UIManager::RewardShownVip));
    }
    // Closes at once, without waiting for the video; the cash comes later through RewardShownVip,
    // which needs nothing from the panel.
    Show(_vipPanel, false);
}

void UIManager::RewardShownVip() {
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(kVipReward, true, CashKind::Reward);
}

void UIManager::VideoUnlock() {
    if (AdsManger* ads = AdsFor("the video unlock"))
        ads->ShowReward(AdsManger::OnRewardComplete::Bind(*this, &UIManager::UnlockPcReward));
}

void UIManager::UnlockPcReward() {
    // The station gets what the player picked in the shop (a bare "0" would grant nothing); the shop
    // hands its picks over through PurchasePC and closes.
    if (!grantShopPicks.Call()) pramInteract = nullptr;
}

void UIManager::StartAdInvoke() {
    LogInfo("Ask to start invoket");
    // The pacing rearms itself from ShowAd and OnInterClosed, so one start is enough. A second one
    // would add a parallel chain and double the attempts.
    if (invokeStarted) return;
    LogInfo("Ask to start invoket started");
    invokeStarted = true;
    Invoke("ShowAd", static_cast<float>(adDelayTime));
}

void UIManager::ShowAd() {
    AdsManger* ads = AdsManger::instance.Get();
    // The check is optional, and calling an empty std::function throws, so it is tested before the
    // call.
    const bool tournament = _tournamentRunning && _tournamentRunning();
    // Each branch schedules exactly one follow-up, which keeps the chain alive and single. With
    // the default delay of 100, the first attempt comes 100 s after the start; if an ad is ready,
    // the interstitial follows at 104 s and the next attempt is timed from its end.
    if (ads != nullptr && ads->IfAnyInterAvalible() && !tournament) {
        LogInfo("Ask to start invoket started ad avalible");
        Show(_adDialog, true);
        Invoke("ShowAdWidDelay", kAdNoticeTime);
        ads->ShowMediumBanner();
    } else {
        LogInfo("Ask to start invoket started ad not avalible");
        Invoke("ShowAd", static_cast<float>(adDelayTime));
    }
    if (LevelManager* level = LevelManager::i.Get()) level->LevelComplete();
}

void UIManager::ShowAdWidDelay() {
    AdsManger* ads = AdsFor("the interstitial after its notice");
    // Asked again because the ad seen by ShowAd may be gone four seconds later. Going straight to
    // OnInterClosed takes the notice down and schedules the next attempt; a plain return would end
    // the pacing.
    if (ads == nullptr || !ads->IfAnyInterAvalible()) {
        OnInterClosed();
        return;
    }
    ads->ShowInter(AdsManger::OnRewardComplete::Bind(*this, &UIManager::OnInterClosed));
}

void UIManager::OnInterClosed() {
    Invoke("ShowAd", static_cast<float>(adDelayTime));
    Show(_adDialog, false);
    if (AdsManger* ads = AdsManger::instance.Get()) ads->HideMediumBanner(false);
    if (LevelManager* level = LevelManager::i.Get()) level->GetCurrentTask();
}

// Touches just the notice. A ShowAdWidDelay already scheduled is not cancelled, so the
// interstitial still follows.
void UIManager::HideAdDialog(bool v) {
    Show(_adDialog, v);
}

void UIManager::GamePause(bool paused) {
    AdsManger* ads = AdsManger::instance.Get();
    Time& time = GetWorld().GetTime();
    if (paused) {
        if (auto* settings = GetComponent<Setting>()) settings->OnInit();
        // Delayed calls run on game time, so a pending ad attempt or task completion waits out the
        // pause and carries on with its remaining time.
        time.timeScale = 0.0f;
        if (ads != nullptr) {
            ads->ShowMediumBanner();
            // Shown without a callback, since this interstitial is outside the pacing: passing
            // OnInterClosed would schedule an extra ShowAd beside the one already waiting.
            if (ads->IfAdmobInterAvalible()) ads->ShowInter();
        }
        return;
    }
    if (ads != nullptr) ads->HideMediumBanner(false);
    if (auto* settings = GetComponent<Setting>()) settings->OnCloseApplySetting();
    time.timeScale = 1.0f;
}

void UIManager::LeaveScene(int buildIndex) {
    if (AdsManger* ads = AdsManger::instance.Get()) ads->HideMediumBanner(false);
    if (AdsManger* ads = AdsFor("the interstitial on leaving the scene")) ads->ShowInter();
    GameKeys::SetFirstSpawn(false);
    // Leaving from the pause panel arrives here with the scale still at 0, because
    // GamePause(false) has not run; the clock is set going again before the load.
    GetWorld().GetTime().timeScale = 1.0f;
    if (auto* scenes = GetWorld().GetService<SceneManager>()) scenes->LoadSceneAsync(buildIndex);
}

void UIManager::RestratScene() {
    LeaveScene(kGameplayScene);
}

void UIManager::MainMenu() {
    LeaveScene(kMainMenuScene);
}

// Loads by scene name and skips the steps of LeaveScene: no interstitial, no banner change, and
// the first-spawn flag and time scale stay as they are.
void UIManager::Home() {
    if (auto* scenes = GetWorld().GetService<SceneManager>()) scenes->LoadSceneAsync("MainMenu");
}

void UIManager::ResPawnPlayer() {
    if (!respawnPlayer.Call()) LogInfo("UI hub: respawn pressed, but no OnPlayerDied is in the scene");
}

// For steps that cannot go ahead without ads; callers must still test the result for null. Where
// ads are a mere extra, as in GamePause, the instance is read directly and its absence is not
// logged.
AdsManger* UIManager::AdsFor(std::string_view step) const {
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) LogError("UI hub: no ad manager for " + std::string(step) + ": skipped");
    return ads;
}

}  // namespace lh
