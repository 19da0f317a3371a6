// A typed handler that a component registers with another object, and that reads as absent once the
// component that registered it is gone.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace lh {

template <class Signature>
class OwnedHandler;

// One slot for a typed call into whichever component registered last. The object that holds the slot
// calls it without knowing the registrant's class, so it depends on no one; the registrant's reference
// is checked, so a handler whose component was destroyed (its scene unloaded) never runs.
template <class R, class... Args>
class OwnedHandler<R(Args...)> {
  public:
    using Function = std::function<R(Args...)>;

    // Makes `owner`'s `function` the slot's handler, replacing whatever it held.
    void Register(Component* owner, Function function) {
        _owner = owner;
        _function = std::move(function);
    }
    // Empties the slot if `owner` is the one that registered it (another's handler stays).
    void Unregister(const Component* owner) {
        if (_owner.Get() != owner) return;
        _owner.Reset();
        _function = nullptr;
    }
    // True while a live component's handler is registered.
    bool IsRegistered() const { return _owner && _function; }
    // The component whose handler is registered, or null.
    Component* Owner() const { return IsRegistered() ? _owner.Get() : nullptr; }
    // Runs the handler; false (and nothing runs) when none is registered.
    bool Call(Args... args) const requires std::is_void_v<R> {
        if (!IsRegistered()) return false;
        // From a copy: a handler that registers another in its place stays intact while it runs.
        const Function function = _function;
        function(std::forward<Args>(args)...);
        return true;
    }

  private:
    Ref<Component> _owner;
    Function _function;
};

}  // namespace lh
