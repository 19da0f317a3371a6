// Relaying trigger events to scene bindings.
#include "platform/physics/TriggerRelay.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(TriggerRelay)

void TriggerRelay::Describe(TypeBuilder<TriggerRelay>& t) {
    t.Field("tagFilter", &TriggerRelay::tagFilter)
        .Field("onTriggerEnter", &TriggerRelay::onTriggerEnter)
        .Field("onTriggerExit", &TriggerRelay::onTriggerExit);
}

void TriggerRelay::OnTriggerEnter(Collider& other) {
    Relay(onTriggerEnter, other);
}

void TriggerRelay::OnTriggerExit(Collider& other) {
    Relay(onTriggerExit, other);
}

void TriggerRelay::Relay(const std::vector<Binding>& calls, Collider& other) {
    if (!tagFilter.empty() && !other.GameObject().CompareTag(tagFilter)) return;
    // A copy: a call may change this relay's bindings or switch its object off.
    const std::vector<Binding> run = calls;
    RunBindings(run, GetWorld().GetLog(), Value(Ref<Object>(&other)));
}

}  // namespace lh
