// Resuming and stopping routines, and the pool their frames live in.
#include "platform/core/RoutineRunner.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LH_POISON_FRAME(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LH_UNPOISON_FRAME(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LH_POISON_FRAME(p, n) static_cast<void>(0)
#define LH_UNPOISON_FRAME(p, n) static_cast<void>(0)
#endif

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace lh {

namespace {
constexpr double kEpsilon = 1e-6;

// Routine frames by size class: sizes round up to a multiple of kGranule, and frames up to kLargest come
// from per-class lists of blocks given back earlier. The game's routines keep a few locals and an
// awaiter, a couple of hundred bytes; a frame over kLargest is unusual enough to take from the heap.
constexpr std::size_t kGranule = 64;    // bytes
constexpr std::size_t kLargest = 2048;  // bytes
constexpr std::size_t kClasses = kLargest / kGranule;

// A block on a free list; the link sits where the frame's first bytes were.
struct FreeBlock {
    FreeBlock* next;
};

// The lists themselves. Blocks are never handed back to the heap: the pool only ever holds as many as
// were alive at the busiest moment so far. Plain pointers with nothing to destroy, so a routine torn
// down during program exit can still give its block back. Routines run on the game's thread only (as do
// Ref and the world they belong to), so the lists take no lock.
std::array<FreeBlock*, kClasses> freeFrames{};

std::size_t ClassOf(std::size_t size) {
    return (std::max<std::size_t>(size, 1) + kGranule - 1) / kGranule - 1;
}

void ReportError(Routine::promise_type& p, Log& log) {
    if (!p.error) return;
    try {
        std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
        log.Error(std::string("routine ended with an error: ") + e.what());
    } catch (...) {
        log.Error("routine ended with an error");
    }
    p.error = nullptr;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeBlock* block = freeFrames[c];
    if (block == nullptr) return ::operator new((c + 1) * kGranule);
    freeFrames[c] = block->next;
    LH_UNPOISON_FRAME(block, (c + 1) * kGranule);
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    if (size > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = freeFrames[c];
    freeFrames[c] = block;
    // Under the address sanitizer a routine touching its frame after the end still shows up; the link
    // stays readable for the pool (and for the leak check, which follows it at exit).
    LH_POISON_FRAME(reinterpret_cast<char*>(block) + sizeof(FreeBlock),
                    (c + 1) * kGranule - sizeof(FreeBlock));
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : _entries) {
        if (e.handle) e.handle.destroy();
    }
}

void RoutineRunner::Arm(Routine::promise_type& p, const Time& time) {
    // Every wait lasts at least until the next frame, so a routine never runs twice in one frame.
    p.frame = time.frameCount;
    if (p.wait == WaitKind::GameSeconds) p.until = time.time + p.amount;
    if (p.wait == WaitKind::RealSeconds) p.until = time.realtimeSinceStartup + p.amount;
}

bool RoutineRunner::IsDue(const Routine::promise_type& p, const Time& time) {
    if (time.frameCount <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::GameSeconds:
            return time.time + kEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return time.realtimeSinceStartup + kEpsilon >= p.until;
        case WaitKind::Condition:
            return p.condition() != p.invert;
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::Child:
            return true;
    }
    return true;
}

void RoutineRunner::NoteWait(Entry& e) {
    Routine::Handle h = e.handle;
    while (h && h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    if (!h) {
        e.waitKind = WaitKind::Condition;
        return;
    }
    const Routine::promise_type& p = h.promise();
    e.waitKind = p.wait;
    e.waitUntil = p.until;
    e.waitFrame = p.frame;
}

bool RoutineRunner::MayBeDue(const Entry& e, const Time& time) {
    // The same tests as IsDue, on the note.
    switch (e.waitKind) {
        case WaitKind::GameSeconds:
            return time.frameCount > e.waitFrame && time.time + kEpsilon >= e.waitUntil;
        case WaitKind::RealSeconds:
            return time.frameCount > e.waitFrame && time.realtimeSinceStartup + kEpsilon >= e.waitUntil;
        case WaitKind::None:
        case WaitKind::NextFrame:
            return time.frameCount > e.waitFrame;
        case WaitKind::Condition:
        case WaitKind::Child:
            return true;
    }
    return true;
}

RoutineRunner::Outcome RoutineRunner::Advance(Routine::Handle h, const Time& time, Log& log, bool force) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Child && p.child) {
        if (Advance(p.child, time, log, false) == Outcome::Waiting) return Outcome::Waiting;
        p.child.destroy();
        p.child = {};
    } else if (!force && !IsDue(p, time)) {
        return Outcome::Waiting;
    }
    for (;;) {
        p.wait = WaitKind::None;
        h.resume();
        if (h.done()) {
            ReportError(p, log);
            return Outcome::Done;
        }
        if (p.wait == WaitKind::Child) {
            if (!p.child) continue;
            if (Advance(p.child, time, log, true) == Outcome::Waiting) return Outcome::Waiting;
            p.child.destroy();
            p.child = {};
            continue;
        }
        Arm(p, time);
        return Outcome::Waiting;
    }
}

std::uint64_t RoutineRunner::Start(Component& owner, std::string_view name, Routine routine, const Time& time,
                                   Log& log) {
    if (!routine.IsValid()) return 0;
    if (!owner.IsAlive() || !owner.GameObject().ActiveInHierarchy()) {
        log.Error("Coroutine couldn't be started because the the game object '" + owner.GameObject().Name() +
                  "' is inactive!");
        return 0;
    }
    const std::uint64_t id = _nextId++;
    Routine::Handle h = routine.Release();
    _entries.push_back(Entry{h, Ref<Component>(&owner), &owner, std::string(name), id});
    ++owner._routineCount;
    const std::uint64_t outer = _runningId;
    _runningId = id;
    const Outcome outcome = Advance(h, time, log, true);
    _runningId = outer;
    auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
    if (outcome == Outcome::Done || it->stopped) {
        StopEntry(*it);
        if (it->handle) {
            it->handle.destroy();
            it->handle = {};
        }
        return outcome == Outcome::Done ? 0 : id;
    }
    NoteWait(*it);
    return id;
}

void RoutineRunner::StopEntry(Entry& e) {
    if (!e.stopped) {
        e.stopped = true;
        _haveStopped = true;
        if (Component* owner = e.owner.Get()) --owner->_routineCount;
    }
    // A routine cannot be torn down while it is the one running; that happens once it suspends.
    if (e.handle && e.id != _runningId) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineRunner::ResumeDue(const Time& time, Log& log) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].stopped) continue;
        if (_entries[i].owner.Get() == nullptr) {
            StopEntry(_entries[i]);
            continue;
        }
        // Most routines wait out a few seconds: their frames are not read until the note says it is time.
        if (!MayBeDue(_entries[i], time)) continue;
        Routine::Handle h = _entries[i].handle;
        _runningId = _entries[i].id;
        const Outcome outcome = Advance(h, time, log, false);
        _runningId = 0;
        Entry& e = _entries[i];  // the list may have grown meanwhile
        if (outcome == Outcome::Done || e.stopped) {
            StopEntry(e);
            if (e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        } else {
            NoteWait(e);
        }
    }
    if (_haveStopped) {
        std::erase_if(_entries, [](const Entry& e) { return e.stopped && !e.handle; });
        _haveStopped = false;
    }
}

void RoutineRunner::Stop(const Component& owner, std::string_view name) {
    for (Entry& e : _entries) {
        if (!e.stopped && e.ownerKey == &owner && e.name == name) StopEntry(e);
    }
}

void RoutineRunner::Stop(const Component& owner, std::uint64_t id) {
    for (Entry& e : _entries) {
        if (!e.stopped && e.ownerKey == &owner && e.id == id) StopEntry(e);
    }
}

void RoutineRunner::StopAll(const Component& owner) {
    for (Entry& e : _entries) {
        if (!e.stopped && e.ownerKey == &owner) StopEntry(e);
    }
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return !e.stopped && e.ownerKey == &owner && e.name == name; });
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace lh
