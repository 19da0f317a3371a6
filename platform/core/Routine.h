// Stepwise routines: C++20 coroutines that wait for game seconds, real seconds, the next frame, a
// condition or another routine, resumed once per frame by the world.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace lh {

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition, Child };

// A routine written as a coroutine: `Routine Walk() { co_await WaitForSeconds(2); ... }`.
// It does nothing until started on a component (Component::StartCoroutine), which runs it at once up
// to its first wait.
class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double amount = 0.0;     // seconds to wait, as asked
        double until = 0.0;      // absolute time the wait ends, set by the runner
        std::int64_t frame = 0;  // frame of the wait, for NextFrame
        bool invert = false;     // wait while the condition holds instead of until
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;  // owned while waited for
        std::exception_ptr error;                   // what ended the routine early, if anything

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames live in blocks the routine runner pools by size: a customer starts a routine every
        // visit, and a steady frame of the game must not reach for the heap to do it.
        static void* operator new(std::size_t size);
        // Gives the frame's block back to the pool (or to the heap, for the rare frame too big to pool).
        static void operator delete(void* frame, std::size_t size) noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(_handle, {}); }

    // Waiting on another routine starts it at once and resumes this one when it ends.
    bool await_ready() const noexcept { return !_handle; }
    void await_suspend(Handle waiting) {
        waiting.promise().wait = WaitKind::Child;
        waiting.promise().child = Release();
    }
    void await_resume() const noexcept {}

  private:
    Handle _handle;
};

namespace detail {
// The awaitable behind every simple wait.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> condition;
    bool invert = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.amount = amount;
        p.condition = std::move(condition);
        p.invert = invert;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after that many seconds of game time (held while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}, false};
}
// Resumes after that many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}, false};
}
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}, false};
}
// Resumes in the first frame in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition), false};
}
// Resumes in the first frame in which the condition no longer holds.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition), true};
}

}  // namespace lh
