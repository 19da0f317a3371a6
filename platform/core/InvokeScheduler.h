// Delayed calls of a component method by name, counted in game time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace lh {

class Component;
class Log;
struct MethodInfo;

// Keeps pending delayed calls in time order and fires the due ones once per frame.
class InvokeScheduler {
  public:
    // Pending calls a busy scene holds at once; room for them is made up front, so steady frames of a
    // scene that stays below it never allocate.
    static constexpr std::size_t kExpectedPending = 1024;

    InvokeScheduler() { _heap.reserve(kExpectedPending); }

    // Schedules `method` on `target` at game time `due`, repeating every `repeat` seconds when > 0.
    void Schedule(Component& target, const MethodInfo& method, double due, double repeat);
    // Fires every call due at `now` (calls scheduled meanwhile for `now` fire too).
    void FireDue(double now, Log& log);
    std::size_t PendingCount() const { return _heap.size(); }

  private:
    struct Entry {
        double due;
        std::uint64_t seq;
        Ref<Component> target;
        const MethodInfo* method;
        std::uint32_t epoch;
        double repeat;
    };
    // Orders the heap soonest first; a functor so the heap operations inline it.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due > b.due || (a.due == b.due && a.seq > b.seq);
        }
    };
    std::vector<Entry> _heap;
    std::uint64_t _seq = 0;
};

}  // namespace lh
