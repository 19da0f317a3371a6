// Runs started routines: resumes each when its wait is over, stops those of deactivated objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace lh {

class Component;
class Log;
struct Time;

// Every running routine of a world, in start order.
class RoutineRunner {
  public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine up to its first wait; returns its id, or 0 if it ended at once.
    std::uint64_t Start(Component& owner, std::string_view name, Routine routine, const Time& time, Log& log);
    // Resumes every routine whose wait is over.
    void ResumeDue(const Time& time, Log& log);
    void Stop(const Component& owner, std::string_view name);
    void Stop(const Component& owner, std::uint64_t id);
    void StopAll(const Component& owner);
    bool IsRunning(const Component& owner, std::string_view name) const;
    std::size_t Count() const;

  private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        std::uint64_t id;
        bool stopped = false;
        // What the innermost routine of the chain waits for, noted when it last suspended: a wait not
        // yet over is seen without reading the routine's frame. Condition (and Child) mean "ask it".
        WaitKind waitKind = WaitKind::Condition;
        double waitUntil = 0.0;
        std::int64_t waitFrame = 0;
    };
    enum class Outcome { Waiting, Done };
    Outcome Advance(Routine::Handle h, const Time& time, Log& log, bool force);
    static bool IsDue(const Routine::promise_type& p, const Time& time);
    static void Arm(Routine::promise_type& p, const Time& time);
    static void NoteWait(Entry& e);
    // False when the entry's note says its wait is not over; true when it is, or only the routine knows.
    static bool MayBeDue(const Entry& e, const Time& time);
    void StopEntry(Entry& e);

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    std::uint64_t _runningId = 0;
    bool _haveStopped = false;
};

}  // namespace lh
