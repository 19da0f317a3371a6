// The gameplay scene's UI hub: the shared prompts that world objects raise with a one-shot handler,
// and the notices and dialogs that many parts of the game show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Value.h"

namespace lh {

class InputField;
class PCSlot;
class Text;

// The single on-screen hub. A world object never owns a button: it asks the hub to show a shared
// button or panel and hands over its handler; a press runs the handler once and forgets it. Each slot
// holds at most one handler: storing always replaces what it held (no handler empties it), and a
// control that fires a slot empties it after the call, so a handler that stores a new one into its own
// slot while it runs loses it. The action and door buttons share one slot: whoever asked last decides.
//
// The hub forwards to the PC shop and the edit screen, components on its own object, and to the scene's
// chores (`PlayerAction`) and the townsperson of a chat (`NPCInteractor`), by their method names.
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
    Ref<Text> __acknowledgeText;                // amount on the cash-received notice
    Ref<Text> _doubleText;                      // amount on the double-the-reward offer
    Ref<Text> _chatBoxText;                     // message in the chat box
    Ref<InputField> _cafeNameField;             // the cafe's name typed on the take-over panel
    bool purchasing = false;                    // the cafe take-over has been accepted

    Interatcions simpleInteract;              // the action button's and door button's one handler
    Interatcions characterSelectionInteract;  // the character-selection pop-up's handler
    InteratcionsPram pramInteract;            // the unfinished station whose option panel is open
    InteratcionsPram pramInteract2;           // the finished station whose edit button is offered
    Ref<Component> curentInteractor;          // the townsperson whose message is in the chat box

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
    // The drop button: lets go of the right-hand weapon and whatever the player carries.
    void DropWeaponRight();
    // Shows or hides an unfinished station's option panel, keeping its handler and key.
    void ShowPCOption(bool v, InteratcionsPram callback, std::string key);
    // The buy-parts button: opens the PC shop for the station whose options are shown.
    void OpenPCPurcasePanel();
    // The shop's purchase: hands the station the purchase text, once.
    void PurchasePC(std::string text);
    // The sell button of the option panel: hands the station a "sell", once.
    void SellPC();
    // Keeps a finished station's handler, price and self; shows or hides its edit button, or with
    // `firstimeSetup` opens the edit screen at once.
    void ShowPCEditOption(InteratcionsPram callback, bool state, bool firstimeSetup, int price,
                          PCSlot* station);
    // The edit button: opens the edit screen for the station in range.
    void ShowPCEdit();
    // The edit screen's apply: hands the station its availability and price, once.
    void EditCompletePC(bool available, int price);
    // Shows a townsperson's message in the chat box.
    void ShowChatBox(std::string message, Component* townsperson);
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
    // A guided task is done: the level-complete panel and the winning effect.
    void TaskComplete();
    // Every guided task is done: the winning effect and the all-tasks-complete panel.
    void showTasksCompletePanel();

  private:
    // Runs a one-shot slot: the handler runs from a copy (so one that replaces its own slot does not
    // pull itself from under its feet), then the slot is emptied.
    static void Fire(Interatcions& slot);
    // Opens the edit screen (a component on this object) for a price and station.
    void OpenEditScreen(int price, PCSlot* station);
    // The component of that type on the hub's own object, or null.
    Component* OwnComponent(std::string_view typeName) const;
    // The first live component of that type in the loaded scenes, or null.
    Component* SceneComponent(std::string_view typeName) const;
    // Calls a method by name on a component; an error line if it is there but the call does not fit.
    bool Forward(Component* target, std::string_view method, std::vector<Value> args) const;
    // Shows or hides an object, if it is set.
    static void Show(const Ref<SceneObject>& object, bool shown);

    InteratcionsPram _shopInteract;  // the handler of the station whose shop is open, from its opening on
    std::string _shopKey;            // that station's key
    InteratcionsPram _editInteract;  // the handler of the station whose edit screen is open
    Ref<PCSlot> _editStation;        // that station
};

}  // namespace lh
