// The gameplay scene's UI hub: the shared prompts that world objects raise with a one-shot handler, the
// notices and dialogs that many parts of the game show, and the level flow: task completion, the cafe
// take-over, rewarded-video offers, interstitial pacing, pause, restart and the way back to the menu.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/progress/LevelManager.h"
#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/OwnedHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AdsManger;
class InputField;
class PCSlot;
class Text;

// The single on-screen hub. A world object never owns a button: it asks the hub to show a shared
// button or panel and hands over its handler; a press runs the handler once and forgets it. Each slot
// holds at most one handler: storing always replaces what it held (no handler empties it), and a
// control that fires a slot empties it after the call, so a handler that stores a new one into its own
// slot while it runs loses it. The action and door buttons share one slot: whoever asked last decides.
//
// The hub calls the classes of the stations, chores and fight club only through typed handlers they
// register with it when they come alive, and a townsperson through the callback it hands over with its
// chat: it calls none of them directly (a station it only holds a reference to). The task chain, the
// ledger, the effects and the ad manager it calls through their static instances, the settings panel on
// its own object directly.
class UIManager : public Component {
    LH_COMPONENT(UIManager, Component)
  public:
    // The gameplay scene's hub; the first one stays, later ones remove themselves.
    static inline Ref<UIManager> i;

    Ref<SceneObject> _actionButton;             // the shared action button
    Ref<SceneObject> _doorButton;               // the door button
    Ref<SceneObject> _controllerActionButton;   // the character controller's own action button
    Ref<SceneObject> _pcButtons;                // option panel of an unfinished station (buy parts, sell)
    Ref<SceneObject> _pcEditButton;             // edit button of a finished station
    Ref<SceneObject> _characterSelectionPopUp;  // offers the character selection
    Ref<SceneObject> _purchaseCafePanel;        // naming and taking over the cafe
    Ref<SceneObject> _chatbox;                  // a townsperson's request
    Ref<SceneObject> _shopPanel;                // the shop, opened when cash runs short
    Ref<SceneObject> _levelComplete;            // the level-complete panel
    Ref<SceneObject> _vipPanel;                 // the VIP-customer offer
    Ref<SceneObject> _adDialog;                 // the notice a few seconds before an interstitial
    Ref<SceneObject> _fastFoodMenu;             // the restaurant menu
    Ref<SceneObject> _cafeUpgradeDialog;        // the cafe-upgrade dialog
    Ref<SceneObject> _pcScreen;                 // the in-game tablet screen
    Ref<SceneObject> _characterSelectionPanel;  // the character selection screen
    Ref<SceneObject> _joystick;                 // the on-screen movement joystick
    Ref<SceneObject> _showPlayerDiedPanel;      // the death panel
    Ref<SceneObject> _fadeScreen;               // full-screen fade, animated each time it shows
    Ref<SceneObject> _acknowledge;              // the cash-received notice
    Ref<SceneObject> _allTaskComplete;          // the all-tasks-complete panel
    Ref<SceneObject> _tasksNPCCompletePanel;    // the townsperson-task-complete panel
    Ref<SceneObject> _rewardPanel;              // the double-the-reward offer
    Ref<SceneObject> _fasTravelPanel;           // the fast-travel menu
    Ref<SceneObject> _dropButton;               // shown while the player carries something
    Ref<Text> _acknowledgeText;                 // amount on the cash-received notice
    Ref<Text> _doubleText;                      // amount on the double-the-reward offer
    Ref<Text> _chatBoxText;                     // message in the chat box
    Ref<InputField> _cafeNameField;             // the cafe's name typed on the take-over panel
    bool purchasing = false;                    // the cafe take-over has been accepted

    Interatcions simpleInteract;              // the action button's and door button's one handler
    Interatcions characterSelectionInteract;  // the character-selection pop-up's handler
    InteratcionsPram pramInteract;            // the unfinished station whose option panel is open
    InteratcionsPrice pramInteract2;          // the finished station whose edit button is offered
    Ref<Component> curentInteractor;          // the townsperson whose message is in the chat box

    // The classes the hub reaches register these in OnEnable (every Awake of their scene, the hub's
    // among them, has run by then) and unregister in OnDisable.
    OwnedHandler<void(const std::string& stationKey)> openShop;     // the PC shop opens for a station
    OwnedHandler<void(int price, PCSlot* station)> openEditScreen;  // the edit screen opens for a station
    OwnedHandler<void()> doChore;         // the chore at hand (pick up, mop, recycle, put out a fire)
    OwnedHandler<void()> dropCarried;     // put down what the player carries
    OwnedHandler<void()> grantShopPicks;  // the PC shop hands its picks to the station unpaid, and closes
    OwnedHandler<void()> respawnPlayer;   // the fight club brings the dead player back

    int doubleReward = 0;          // cash offered on the double-the-reward panel
    std::string _currentIndexKey;  // key of the station whose option panel is open
    int curentPcPrice = 0;         // cash per visit of the finished station in range
    Ref<PCSlot> Key;               // the finished station in range
    bool _cafePurchased = false;   // the take-over panel has been shown in this scene
    bool invokeStarted = false;    // the interstitial pacing has started in this scene
    int adDelayTime = 100;         // s between interstitial attempts

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<UIManager>& t);
    // Registers as the scene's hub unless one is already there.
    void Awake() override;

    // Keeps `callback` for the action button (replacing, or emptying when none) and shows or hides it.
    void ActionButtonSate(bool state, Interatcions callback);
    // The action button: the held handler once, else the character selection's, else the chore at hand.
    void PlayerAction();
    // Keeps `callback` in the action button's slot and shows or hides the door button.
    void ShowDoorButton(bool v, Interatcions callback);
    // The door button: runs the held handler once.
    void DoorInteraction();
    // Shows or hides the character-selection pop-up and keeps its handler.
    void ShowCharacterSelectionPopUp(bool v, Interatcions callback);
    // The pop-up's accept button: opens the character selection and runs the pop-up's handler once.
    void OnShowSelection();
    // The pop-up's close button: hides it and forgets its handler.
    void OnHideSelection();
    // The character selection closes: back to the joystick.
    void OnHideCharacterSelection();
    // Shows or hides the character controller's own action button.
    void showControllerActionButton(bool state);
    // The character controller's own action button: the player's character swings (the character is
    // made when the scene starts, so the button finds it then).
    void ControllerAttack();
    // The drop button: lets go of the right-hand weapon and whatever the player carries.
    void DropWeaponRight();
    // Shows or hides an unfinished station's option panel, keeping its handler and key.
    void ShowPCOption(bool v, InteratcionsPram callback, std::string key);
    // The buy-parts button: opens the PC shop for the station whose options are shown.
    void OpenPCPurcasePanel();
    // The shop's purchase: hands the station the purchase text, once.
    void PurchasePC(const PcParts& parts);
    // The same with a purchase text, as a script hands it over: read here, where it comes in. A text that
    // is no purchase hands nothing over (an error line says why) and ends the pending purchase.
    void PurchaseFromText(std::string text);
    // The sell button of the option panel: hands the station a "sell", once.
    void SellPC();
    // Keeps a finished station's handler, price and self; shows or hides its edit button, or with
    // `firstimeSetup` opens the edit screen at once.
    void ShowPCEditOption(InteratcionsPrice callback, bool state, bool firstimeSetup, int price,
                          PCSlot* station);
    // The edit button: opens the edit screen for the station in range.
    void ShowPCEdit();
    // The edit screen's apply: hands the station its availability and price, once.
    void EditCompletePC(bool available, int price);
    // Shows a townsperson's message in the chat box; accepting runs `onAccepted` once, while the
    // townsperson is still there.
    void ShowChatBox(std::string message, Component* townsperson, Interatcions onAccepted);
    // The chat box's accept (true) or decline (false) button.
    void OnChat(bool accepted);
    // Shows the cash-received notice with the amount.
    void ShowAcknowdePanel(int cash);
    // Opens the shop panel when a purchase finds too little cash.
    void ShowLowBallance();
    // Shows the fast-travel menu.
    void ShowFastTravelMenu();
    // Hides the fast-travel menu.
    void DisableFastTravelMenu();
    // Shows the cafe-upgrade dialog (whatever the flag says).
    void ShowCafeUpgradePanel(bool v);
    // Shows or hides the tablet screen.
    void OpenPc(bool v);
    // True when a purchase handed over now would reach the station `key`: the one that opened the shop,
    // or (without a shop opening) the one whose option panel is up. The shop asks before it takes cash.
    bool IsPurchasePending(std::string_view key) const;
    // True when an apply handed over now would reach `station` (the one whose edit screen was opened, or
    // the one in range). The edit screen asks before it applies through the hub.
    bool IsEditPending(const PCSlot* station) const;
    // Every guided task is done: the winning effect and the all-tasks-complete panel.
    void showTasksCompletePanel();

    // The one way a guided task is completed: the part of the game that owns `task` reports its success.
    // It counts only while `task` is the current task and set up in this scene, so a report from another
    // task's owner, a report made twice or one after the task was closed does nothing (a line says so).
    // Then: the level-complete panel, the task closed and the saved index raised, the winning effect.
    bool TaskComplete(GuidedTask task);
    // Two seconds after the take-over: completes taking over the cafe.
    void CafeTakeOverComplete();
    // Two seconds after the tablet screen's button: completes the tablet task.
    void PcScreenTaskComplete();
    // The tablet screen's completion button: the tablet task completes two seconds later.
    void OnPcScreenLevelComplete();
    // The level-complete panel's Continue: sets up the task that is current now, with an interstitial
    // from the first-PC task on.
    void NextLevel();
    // Restarts the fade's animation.
    void ShowFadeScreen();
    // A townsperson's errand is done: the winning effect and its panel.
    void showTasksNPCCompletePanel();
    // At the take-over point: shows the take-over panel, once per scene.
    void ShowCafePurchasePanel();
    // The take-over panel's buttons: the typed name always becomes the cafe's name; `purchased` takes the
    // cafe over (once), which completes the task two seconds later.
    void PurchaseCafe(bool purchased);
    // The take-over panel's "Not now": closes it; the point offers it again when the player comes back.
    void CloseCafePurchasePanel();
    // Offers `reward` again for a rewarded video.
    void DoubleReward(int reward);
    // The double-reward panel's watch button.
    void OnGetDoubleReward();
    // The video of the double reward was watched: pays the offer with the cash notice.
    void DoubleRewardMoney();
    // Shows the VIP-customer offer.
    void ShowVIPPanel();
    // The VIP offer's buttons: accepting asks for a rewarded video; the offer closes either way.
    void VipCustomer(bool accept);
    // The VIP video was watched: 500 with the cash notice.
    void RewardShownVip();
    // The PC shop's video unlock: asks for a rewarded video that hands over the shop's picks.
    void VideoUnlock();
    // The unlock video was watched: the station gets the picks, the shop closes.
    void UnlockPcReward();
    // Starts the interstitial pacing of free play, once per scene.
    void StartAdInvoke();
    // One pacing attempt: the notice and a show four seconds later when an interstitial is ready and no
    // tournament runs, else a retry; each attempt counts one level.
    void ShowAd();
    // The end of the notice: the interstitial, or straight on when none is ready any more.
    void ShowAdWidDelay();
    // The interstitial ended: the next attempt is timed, the notice and banner go, the level starts.
    void OnInterClosed();
    // Shows or hides the notice before an interstitial.
    void HideAdDialog(bool v);
    // The pause and resume buttons: game time (and with it the pacing) stands still while paused.
    void GamePause(bool paused);
    // The restart button: an interstitial, then the gameplay scene again.
    void RestratScene();
    // The main-menu button: an interstitial, then the main menu.
    void MainMenu();
    // The home button: the main menu, nothing else.
    void Home();
    // The death panel's respawn button.
    void ResPawnPlayer();

    // While a showcase shot shows what was bought, the prompts raised by world objects (action, door,
    // station options and edit, character selection) stand aside so they don't cover it. What is asked
    // of them meanwhile is kept; letting go shows those that were asked to show.
    void HoldPrompts(bool held);
    bool PromptsHeld() const { return _promptsHeld; }

    // The fight club tells the hub whether a tournament runs, so the pacing holds its interstitials.
    void SetTournamentCheck(std::function<bool()> isRunning) { _tournamentRunning = std::move(isRunning); }

  private:
    // Runs a one-shot slot: the handler runs from a copy (so one that replaces its own slot does not
    // pull itself from under its feet), then the slot is emptied.
    static void Fire(Interatcions& slot);
    // Opens the edit screen (a component on this object) for a price and station.
    void OpenEditScreen(int price, PCSlot* station);
    // Shows or hides an object, if it is set.
    static void Show(const Ref<SceneObject>& object, bool shown);
    // Shows or hides one of the world's prompts; while they are held, only keeps what was asked.
    void ShowPrompt(Ref<SceneObject> UIManager::*prompt, bool shown);
    // Whether a held prompt still has something to do once the shot is over.
    bool StillApplies(Ref<SceneObject> UIManager::*prompt) const;

    // The ad manager, or null with an error line naming the step that needed it.
    AdsManger* AdsFor(std::string_view step) const;
    // Leaves the gameplay scene for a build position, after an interstitial.
    void LeaveScene(int buildIndex);

    std::function<bool()> _tournamentRunning;  // from the fight club; none = no tournament
    InteratcionsPram _shopInteract;   // the handler of the station whose shop is open, from its opening on
    std::string _shopKey;             // that station's key
    InteratcionsPrice _editInteract;  // the handler of the station whose edit screen is open
    Ref<PCSlot> _editStation;         // that station
    Interatcions _chatAccepted;       // what accepting the chat box's request does
    bool _promptsHeld = false;        // a showcase shot is showing
    std::array<bool, 5> _promptsWanted{};  // while held: whether each prompt was asked to show
};

}  // namespace lh
