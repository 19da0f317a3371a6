// What the simulated SDKs hand back to the game thread, each at a moment of real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lh {

// Actions queued by the simulated ad and consent SDKs. They run from a world frame once their moment has
// come, never during the call that queued them, so an answer that comes "at once" still arrives on a
// later frame and a handler that asks again cannot recurse.
class AdEventQueue {
  public:
    // Queues an action for `due`, in seconds of real time since start.
    void Post(double due, std::function<void()> action);
    // Runs every action due at `now`, earliest first; actions posted meanwhile wait for the next call.
    void RunDue(double now);
    // Actions still waiting.
    std::size_t Size() const { return _entries.size(); }
    // Drops every waiting action.
    void Clear() { _entries.clear(); }

  private:
    struct Entry {
        double due;
        std::uint64_t seq;
        std::function<void()> action;
    };
    std::vector<Entry> _entries;  // by due time, then by order of posting
    std::uint64_t _seq = 0;
};

}  // namespace lh
