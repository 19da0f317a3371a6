// A small diagnostic counter that buttons, delayed calls and scripts can bump and read.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lh {

// Counts calls made to it, so a scene can show that a button, a toggle or a delayed call reached its
// target without any game class. `Increment` writes a log line scripts can wait for.
class Counter : public Component {
    LH_COMPONENT(Counter, Component)
  public:
    int value = 0;      // the count so far
    int step = 1;       // added by each Increment
    std::string label;  // names the counter in its log lines; the object's name when empty

    // Adds `step` and logs "<label> = <value>".
    void Increment();
    // Adds any amount (a slider's value, a bound argument).
    void Add(int amount);
    // Back to zero.
    void ResetCount();
    // Adds a roll of the game generator from min to max, both included, and returns it: what a forced
    // draw (`rng force`) and a method's return value can be seen through.
    int AddRandom(int min, int max);
    // Counts up every `seconds` of game time from now on (a heartbeat for runner tests); 0 stops it.
    void StartTicking(float seconds);
    static void Describe(TypeBuilder<Counter>& t);
};

}  // namespace lh
