// The payment trigger around a customer who waits to pay.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Sits on a customer's payment trigger, a child that is up only while the customer waits. The player
// walking in gets the action button, whose press takes the customer's payment.
class CollectMoney : public Component {
    LH_COMPONENT(CollectMoney, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CollectMoney>& t);
    // The player walking in gets the action button with the payment as its handler.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out takes the button away.
    void OnTriggerExit(Collider& other) override;
    // The customer paid or left with the player still at the trigger: the button goes with it, for a
    // trigger switched off says nothing to whoever stood in it.
    void OnDisable() override;

  private:
    // The action button's handler: the customer pays the player.
    void CollectMoneyFromAI();

    bool _offered = false;  // the player stands in the trigger and was given the button
};

}  // namespace lh
