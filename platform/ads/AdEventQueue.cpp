// The real-time queue of the simulated SDKs.
#include "platform/ads/AdEventQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lh {

void AdEventQueue::Post(double due, std::function<void()> action) {
    Entry e{due, _seq++, std::move(action)};
    auto at = std::upper_bound(_entries.begin(), _entries.end(), e, [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    _entries.insert(at, std::move(e));
}

void AdEventQueue::RunDue(double now) {
    auto end = std::find_if(_entries.begin(), _entries.end(), [now](const Entry& e) { return e.due > now; });
    if (end == _entries.begin()) return;
    std::vector<Entry> due(std::make_move_iterator(_entries.begin()), std::make_move_iterator(end));
    _entries.erase(_entries.begin(), end);
    for (Entry& e : due) e.action();
}

}  // namespace lh
