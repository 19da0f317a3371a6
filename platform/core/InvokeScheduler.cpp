// Delayed calls in a time-ordered heap.
#include "platform/core/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace lh {

namespace {
// Frames are summed in floating point; a call due "now" must not slip a frame because of rounding.
constexpr double kEpsilon = 1e-6;
}  // namespace

void InvokeScheduler::Schedule(Component& target, const MethodInfo& method, double due, double repeat) {
    Component::PendingInvoke& pending = target.PendingFor(&method);
    ++pending.count;
    _heap.push_back(Entry{due, _seq++, Ref<Component>(&target), &method, pending.epoch, repeat});
    std::push_heap(_heap.begin(), _heap.end(), Later{});
}

void InvokeScheduler::FireDue(double now, Log& log) {
    while (!_heap.empty() && _heap.front().due <= now + kEpsilon) {
        std::pop_heap(_heap.begin(), _heap.end(), Later{});
        Entry e = std::move(_heap.back());
        _heap.pop_back();
        Component* c = e.target.Get();
        if (c == nullptr) continue;
        Component::PendingInvoke& pending = c->PendingFor(e.method);
        if (pending.epoch != e.epoch) continue;  // cancelled
        if (e.repeat > 0.0) {
            _heap.push_back(Entry{e.due + e.repeat, _seq++, e.target, e.method, e.epoch, e.repeat});
            std::push_heap(_heap.begin(), _heap.end(), Later{});
        } else {
            --pending.count;
        }
        Value result;
        std::string error;
        if (!e.method->call(*c, {}, result, error)) log.Error(error);
    }
}

}  // namespace lh
