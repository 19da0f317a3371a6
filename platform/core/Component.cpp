// Component helpers: enabling, delayed calls, routines and named methods.
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace lh {

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = kTypeName;
        t.index = TypeInfo::NextIndex();
        // A class made without its own type record shares this one, and may have any trigger hooks.
        t.hearsTriggers = true;
        return t;
    }();
    return info;
}

const TypeInfo& Component::GetType() const {
    return StaticType();
}

Component::~Component() = default;

World& Component::GetWorld() const {
    return _object->GetWorld();
}

const Time& Component::GetTime() const {
    return _object->GetWorld().GetTime();
}

void Component::SetHearsTriggerStay(bool hears) {
    // A class without an OnTriggerStay has nothing to hear.
    hears = hears && GetType().hearsTriggerStay;
    if (_object != nullptr)
        GetWorld().SetHearsTriggerStay(*this, hears);
    else
        _hearsStay = hears;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World& world = GetWorld();
    if (!IsAlive()) return;
    if (enabled) {
        if (_awoken && !_live && _object->ActiveInHierarchy()) world.EnableComponent(*this);
    } else if (_live) {
        world.DisableComponent(*this);
    }
}

Component::PendingInvoke& Component::PendingFor(const MethodInfo* method) {
    for (PendingInvoke& p : _invokes) {
        if (p.method == method) return p;
    }
    _invokes.push_back({method, 0, 0});
    return _invokes.back();
}

namespace {
void ReportMissing(const Component& c, std::string_view method) {
    c.LogError("Trying to Invoke method: " + c.GetType().name + "." + std::string(method) +
               " couldn't be called.");
}
}  // namespace

void Component::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    const MethodInfo* m = GetType().FindMethod(method, 0);
    if (m == nullptr) return ReportMissing(*this, method);
    if (!IsAlive()) return;
    World& world = GetWorld();
    const double repeat = rate > 0.0f ? static_cast<double>(rate) : 0.0;
    world.Invokes().Schedule(*this, *m, world.GetTime().time + static_cast<double>(delay), repeat);
}

void Component::CancelInvoke(std::string_view method) {
    for (PendingInvoke& p : _invokes) {
        if (p.method->name == method) {
            ++p.epoch;
            p.count = 0;
        }
    }
}

void Component::CancelInvoke() {
    for (PendingInvoke& p : _invokes) {
        ++p.epoch;
        p.count = 0;
    }
}

bool Component::IsInvoking(std::string_view method) const {
    for (const PendingInvoke& p : _invokes) {
        if (p.method->name == method && p.count > 0) return true;
    }
    return false;
}

std::uint64_t Component::StartCoroutine(Routine routine) {
    return StartCoroutine(std::string_view(), std::move(routine));
}

std::uint64_t Component::StartCoroutine(std::string_view name, Routine routine) {
    World& world = GetWorld();
    return world.Routines().Start(*this, name, std::move(routine), world.GetTime(), world.GetLog());
}

std::uint64_t Component::StartCoroutine(std::string_view method) {
    Value result;
    std::string error;
    if (!CallMethod(method, {}, result, error)) {
        LogError(error);
        return 0;
    }
    return 1;
}

void Component::StopCoroutine(std::string_view name) {
    GetWorld().Routines().Stop(*this, name);
}

void Component::StopCoroutine(std::uint64_t id) {
    GetWorld().Routines().Stop(*this, id);
}

void Component::StopAllCoroutines() {
    if (_routineCount > 0) GetWorld().Routines().StopAll(*this);
}

bool Component::IsRunningCoroutine(std::string_view name) const {
    return GetWorld().Routines().IsRunning(*this, name);
}

void Component::LogInfo(std::string_view text) const {
    GetWorld().GetLog().Info(text);
}

void Component::LogError(std::string_view text) const {
    GetWorld().GetLog().Error(text);
}

bool Component::CallMethod(std::string_view name, std::span<const Value> args, Value& result,
                           std::string& error) {
    const MethodInfo* m = GetType().FindMethod(name, static_cast<int>(args.size()));
    if (m == nullptr) {
        m = GetType().FindMethod(name);
        error = m == nullptr
                    ? "no method " + std::string(name) + " on " + GetType().name
                    : GetType().name + "." + std::string(name) + " takes " + std::to_string(m->arity) +
                          " argument(s), got " + std::to_string(args.size());
        return false;
    }
    return m->call(*this, args, result, error);
}

}  // namespace lh
