// The town's fast-food restaurant: meals that restore health and stamina over time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ThirdPersonController;

// Sells three items from the UI hub's fast-food menu: a drink (200, +50 stamina), fries (300, +40
// health) and the big meal (500, +100 health); the drink and the fries may also be had for a rewarded
// video. A meal does not heal at once: it adds to a budget that a routine pays out to the player, 10
// health and 10 stamina every 2 s, until both budgets are spent or the player is full (health and
// stamina at least 100). The budgets last as long as the restaurant and are not saved.
class ResturantManager : public Component {
    LH_COMPONENT(ResturantManager, Component)
  public:
    // Health and stamina at which the player counts as full.
    static constexpr float kFull = 100.0f;

    int HealthToRestore = 0;             // health still to pay out; below 0 once overspent
    int StaminaToRestore = 0;            // stamina still to pay out; below 0 once overspent
    bool lastvaluesAdded = false;        // a restoration has reached its end at least once
    Ref<ThirdPersonController> _player;  // found by type when first needed

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ResturantManager>& t);
    // Plays the restaurant's sound.
    void OnEnable() override;

    // A menu button: buys item `index` (0 drink, 1 fries, 2 big meal) for cash.
    void BuyFood(int index);
    // A menu button: the drink (0) or the fries (1) for a rewarded video.
    void WatchAdFood(int index);
    // Closes the menu and starts paying out the budgets, unless the player is full.
    void Add_Health_Stamina();
    // The video's drink.
    void GiveDrink();
    // The video's fries.
    void GiveFries();
    // True when the player's health and stamina are both at least kFull.
    bool IsPlayerFull();

  private:
    // Pays the budgets out step by step.
    Routine AddindValues();
    // Whatever a finished restoration overspent is not owed by the next meal.
    void ClampBudgets();

    bool _videoPending = false;  // a video meal's completion waits at the ad manager
};

}  // namespace lh
