// The event an ad raises to whoever subscribed: a list of handlers called in subscription order.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lh {

// One event of an ad or banner (paid, closed, …). Handlers run in the order they were added; one added
// while the event is being raised waits for the next raise.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; an empty one is ignored.
    void Subscribe(Handler handler) {
        if (handler) _handlers.push_back(std::move(handler));
    }
    // Same as Subscribe.
    AdEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    // Calls every handler. Works on a copy, so a handler may drop the ad that raised it.
    void Raise(Args... args) const {
        const std::vector<Handler> handlers = _handlers;
        for (const Handler& h : handlers) h(args...);
    }
    // Drops every handler.
    void Clear() { _handlers.clear(); }
    // How many handlers are subscribed.
    std::size_t Count() const { return _handlers.size(); }

  private:
    std::vector<Handler> _handlers;
};

}  // namespace lh
