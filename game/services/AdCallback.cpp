// Combining and running ad manager completions.
#include "game/services/AdCallback.h"

#include <algorithm>

namespace lh {

AdCallback& AdCallback::operator+=(const AdCallback& other) {
    if (&other == this) {
        const std::vector<Call> copy = _calls;
        _calls.insert(_calls.end(), copy.begin(), copy.end());
    } else {
        _calls.insert(_calls.end(), other._calls.begin(), other._calls.end());
    }
    return *this;
}

void AdCallback::operator()() const {
    // A copy, so a call that hands over a new callback doesn't disturb this run.
    const std::vector<Call> calls = _calls;
    for (const Call& c : calls) c();
}

void AdCallback::DropFirst(std::size_t count) {
    _calls.erase(_calls.begin(),
                 _calls.begin() + static_cast<std::ptrdiff_t>(std::min(count, _calls.size())));
}

}  // namespace lh
