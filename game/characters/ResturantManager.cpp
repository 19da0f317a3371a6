// Buying food and paying out its health and stamina.
#include "game/characters/ResturantManager.h"

#include <algorithm>
#include <array>

#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

// Turns a bought or video-earned meal into health and stamina budgets and pays them out over time.
// BuyFood, GiveDrink and GiveFries clamp the budgets, add the meal and call Add_Health_Stamina,
// which closes the menu and starts the AddindValues routine if the player is not full. The budgets
// are shared state: what remains when the player fills up early is kept and joins the next meal.
LH_DEFINE_COMPONENT(ResturantManager)

namespace {
// One menu item: its cash price and what it adds to the health and stamina budgets.
struct MenuItem {
    int price;
    int health;
    int stamina;
};
// The order matters: BuyFood indexes this table with the button's number, and GiveDrink and
// GiveFries read entries 0 and 1 directly.
constexpr std::array<MenuItem, 3> kMenu{{
    {200, 0, 50},   // drink
    {300, 40, 0},   // fries
    {500, 100, 0},  // the big meal
}};
// Health and stamina paid out per step, and the seconds between steps.
constexpr int kStep = 10;
constexpr float kStepInterval = 2.0f;
}  // namespace

void ResturantManager::Describe(TypeBuilder<ResturantManager>& t) {
    t.State("HealthToRestore", &ResturantManager::HealthToRestore)
        .State("StaminaToRestore", &ResturantManager::StaminaToRestore)
        .State("lastvaluesAdded", &ResturantManager::lastvaluesAdded)
        .State("_player", &ResturantManager::_player)
        .Method("BuyFood", &ResturantManager::BuyFood)
        .Method("WatchAdFood", &ResturantManager::WatchAdFood)
        .Method("Add_Health_Stamina", &ResturantManager::Add_Health_Stamina)
        .Method("GiveDrink", &ResturantManager::GiveDrink)
        .Method("GiveFries", &ResturantManager::GiveFries)
        .Method("IsPlayerFull", &ResturantManager::IsPlayerFull);
}

void ResturantManager::OnEnable() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
}

// Fries paid out to the end leave health at -10 and stamina at -50. A drink's 50 would then lift
// stamina just to 0, and Add_Health_Stamina needs a budget above 0 to start. Positive leftovers
// pass through unchanged.
void ResturantManager::ClampBudgets() {
    // Left below 0, a budget would swallow the next meal: fries and then a drink would restore
    // nothing although the drink was paid for.
    HealthToRestore = std::max(HealthToRestore, 0);
    StaminaToRestore = std::max(StaminaToRestore, 0);
}

void ResturantManager::BuyFood(int index) {
    if (index < 0 || index >= static_cast<int>(kMenu.size())) return;
    const MenuItem& item = kMenu[static_cast<size_t>(index)];
    CashManager* cash = CashManager::i.Get();
    if (cash == nullptr || !cash->CanMakePurchase(item.price)) return;
    cash->AddCash(-item.price, false, CashKind::Food);
    ClampBudgets();
    HealthToRestore += item.health;
    StaminaToRestore += item.stamina;
    Add_Health_Stamina();
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->EatingSFX();
}

void ResturantManager::WatchAdFood(int index) {
    if (index != 0 && index != 1) return;
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) {
        GetWorld().GetLog().Error("Restaurant: no ad manager for a video meal");
        return;
    }
    // One video meal at a time: presses while its video is awaited would stack meals on it.
    if (_videoPending) {
        // Asks without a completion, so the meal chosen first stays the one that is given, even if
        // the other button was pressed now.
        ads->ShowReward();
        return;
    }
    // Set before the request, so that a completion run inside ShowReward could clear it without
    // being overwritten here.
    _videoPending = true;
    ads->ShowReward(
        AdCallback::Bind(*this, index == 1 ? &ResturantManager::GiveFries : &ResturantManager::GiveDrink));
}

void ResturantManager::GiveDrink() {
    _videoPending = false;
    ClampBudgets();
    StaminaToRestore += kMenu[0].stamina;
    Add_Health_Stamina();
}

void ResturantManager::GiveFries() {
    _videoPending = false;
    ClampBudgets();
    HealthToRestore += kMenu[1].health;
    Add_Health_Stamina();
}

// Also fills _player, which AddindValues relies on and does not look up itself. With no player
// found the answer is false.
bool ResturantManager::IsPlayerFull() {
    if (!_player) _player = GetWorld().FindObjectOfType<ThirdPersonController>();
    const ThirdPersonController* player = _player.Get();
    return player != nullptr && player->currentHealth >= kFull && player->currentStamina >= kFull;
}

void ResturantManager::Add_Health_Stamina() {
    if (UIManager* ui = UIManager::i.Get()) {
        if (SceneObject* menu = ui->_fastFoodMenu.Get()) menu->SetActive(false);
    }
    Log& log = GetWorld().GetLog();
    log.Info("Adding Health call");
    // Comes after the menu is closed, so the menu goes away for a full player too; the budget just
    // added stays for a later call.
    if (IsPlayerFull()) return;
    log.Info("Current Health is less");
    if (HealthToRestore > 0 || StaminaToRestore > 0) {
        log.Info("Staring Health Adding");
        StartCoroutine(AddindValues());
    }
}

Routine ResturantManager::AddindValues() {
    Log& log = GetWorld().GetLog();
    log.Info("In Staring Health Courotine");
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->ShowHealingFXonPlayer();
    // Goes on while either budget is 0 or more. A drink on empty budgets takes stamina from 50
    // through 0 to -10, which is six steps, while health falls from 0 to -60.
    while (!(HealthToRestore < 0 && StaminaToRestore < 0)) {
        log.Info("In While Health Courotine");
        // Fetched anew at each step, because the player may be gone after a wait. The budgets
        // shrink even then, so the loop still ends.
        if (ThirdPersonController* player = _player.Get()) {
            player->AddHealth(static_cast<float>(kStep));
            player->ChangeStamina(static_cast<float>(kStep));
        }
        HealthToRestore -= kStep;
        StaminaToRestore -= kStep;
        co_await WaitForSeconds(kStepInterval);
        // Tested after the wait, so the healing effect stays up for the full interval following
        // the last step.
        if (IsPlayerFull()) {
            log.Info("Can Break While Health Courotine");
            break;
        }
    }
    lastvaluesAdded = true;
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->HideHealingFXonPlayer();
    log.Info("Complete While Health Courotine");
}

}  // namespace lh
