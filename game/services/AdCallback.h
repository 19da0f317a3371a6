// The completion a caller hands to the ad manager: one or several calls, each run once, in order.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace lh {

// A completion of the ad manager (`AdsManger::OnRewardComplete`): no arguments, no result. Values
// combine; a combined value runs each of its calls once, in the order they were added.
class AdCallback {
  public:
    using Call = std::function<void()>;

    // No callback.
    AdCallback() = default;
    AdCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no callback"
    // Any call without arguments (a lambda, a std::function); an empty one adds nothing.
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, AdCallback> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>)
        AdCallback(F&& f) {  // NOLINT(google-explicit-constructor): callers pass lambdas straight in
        Add(Call(std::forward<F>(f)));
    }

    // A call of a component's method that is skipped once the component is gone (its scene was
    // unloaded while the ad was on its way).
    template <class T>
    static AdCallback Bind(T& owner, void (T::*method)()) {
        Ref<T> ref(&owner);
        return AdCallback([ref, method] {
            if (T* target = ref.Get()) (target->*method)();
        });
    }

    // Appends the other value's calls after these.
    AdCallback& operator+=(const AdCallback& other);
    // Runs each call once, in order.
    void operator()() const;
    // True when it holds at least one call.
    explicit operator bool() const { return !_calls.empty(); }
    // How many calls it holds.
    std::size_t Count() const { return _calls.size(); }
    // The calls, in the order they were added.
    const std::vector<Call>& Calls() const { return _calls; }
    // Drops the first `count` calls (the ones that ran), keeping any added meanwhile.
    void DropFirst(std::size_t count);
    // Drops every call.
    void Clear() { _calls.clear(); }

  private:
    void Add(Call call) {
        if (call) _calls.push_back(std::move(call));
    }
    std::vector<Call> _calls;
};

}  // namespace lh
