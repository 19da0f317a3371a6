// Hands a trigger's enter and exit events to calls bound in the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// On an object with a trigger collider: when a collider with the tag (any tag when empty) enters or
// leaves, the bound calls run, each given the entering collider when its binding has no argument of its
// own. Lets a scene wire a zone to any method without a class of its own (a townsperson who speaks when
// the player comes near, a travel point that records who arrived).
class TriggerRelay : public Component {
    LH_COMPONENT(TriggerRelay, Component)
  public:
    std::string tagFilter = "Player";     // only colliders with this tag count; empty for any
    std::vector<Binding> onTriggerEnter;  // run when such a collider enters
    std::vector<Binding> onTriggerExit;   // run when it leaves

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<TriggerRelay>& t);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void Relay(const std::vector<Binding>& calls, Collider& other);
};

}  // namespace lh
