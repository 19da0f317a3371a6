// The diagnostic counter's calls and field listing.
#include "platform/scene/Counter.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(Counter)

void Counter::Increment() {
    Add(step);
}

void Counter::Add(int amount) {
    value += amount;
    LogInfo((label.empty() ? GameObject().Name() : label) + " = " + std::to_string(value));
}

void Counter::ResetCount() {
    value = 0;
}

int Counter::AddRandom(int min, int max) {
    const int roll = GetWorld().GetRandom().Range(min, max);
    Add(roll);
    return roll;
}

void Counter::StartTicking(float seconds) {
    CancelInvoke("Increment");
    if (seconds > 0.0f) InvokeRepeating("Increment", seconds, seconds);
}

void Counter::Describe(TypeBuilder<Counter>& t) {
    t.Field("value", &Counter::value)
        .Field("step", &Counter::step)
        .Field("label", &Counter::label)
        .Method("Increment", &Counter::Increment)
        .Method("Add", &Counter::Add)
        .Method("ResetCount", &Counter::ResetCount)
        .Method("AddRandom", &Counter::AddRandom)
        .Method("StartTicking", &Counter::StartTicking);
}

}  // namespace lh
