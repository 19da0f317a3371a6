// What happens to something when the player's melee attack lands on it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// Put on anything the player can hit (a customer, a troublemaker, a vending machine). The scene binds
// the hit to a game method, such as a customer's OnTakenDamageByPlayer; game code can also listen.
class MeleeHitReceiver : public Component {
    LH_COMPONENT(MeleeHitReceiver, Component)
  public:
    std::vector<Binding> onHitByPlayer;  // run in order on every hit

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<MeleeHitReceiver>& t);
    // Runs the bound calls and then the listeners, once per hit.
    void ReceiveHit();
    // Adds a listener called on every hit after the bindings.
    void AddHitListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Hits taken since the scene started.
    int HitCount() const { return _hits; }

  private:
    std::vector<std::function<void()>> _listeners;
    int _hits = 0;
};

}  // namespace lh
