// Starting, stepping and stopping tweens.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lh {

namespace {
// Frame times are floats, so ten frames of 0.1 s can add up to a hair under one second; a tween that
// close to its end is at its end.
constexpr double kEndTolerance = 1e-5;  // seconds
}  // namespace

double Tweens::Clock(const World& world, bool unscaled) {
    return unscaled ? world.GetTime().unscaledTime : world.GetTime().time;
}

TweenId Tweens::Start(SceneObject* object, Kind kind, const Vector3& from, const Vector3& to, float seconds,
                      Ease ease) {
    Tween t;
    t.id = _nextId++;
    t.kind = kind;
    t.object = object;
    t.from = from;
    t.to = to;
    t.start = Clock(object->GetWorld(), false);
    t.duration = std::max(0.0, static_cast<double>(seconds));
    t.ease = ease;
    _tweens.push_back(std::move(t));
    return _tweens.back().id;
}

TweenId Tweens::MoveTo(SceneObject* object, const Vector3& worldTarget, float seconds, Ease ease) {
    if (object == nullptr || !object->IsAlive()) return 0;
    return Start(object, Kind::Move, object->Position(), worldTarget, seconds, ease);
}

TweenId Tweens::MoveLocalTo(SceneObject* object, const Vector3& localTarget, float seconds, Ease ease) {
    if (object == nullptr || !object->IsAlive()) return 0;
    return Start(object, Kind::MoveLocal, object->LocalPosition(), localTarget, seconds, ease);
}

TweenId Tweens::MovePath(SceneObject* object, std::span<const Vector3> waypoints, float seconds, Ease ease) {
    if (object == nullptr || !object->IsAlive()) return 0;
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(object->Position());
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    const Vector3 end = points.back();
    const TweenId id = Start(object, Kind::Path, points.front(), end, seconds, ease);
    _tweens.back().path = CatmullRomPath(points, 10);
    return id;
}

TweenId Tweens::ScaleTo(SceneObject* object, const Vector3& scale, float seconds, Ease ease) {
    if (object == nullptr || !object->IsAlive()) return 0;
    return Start(object, Kind::Scale, object->LocalScale(), scale, seconds, ease);
}

Tweens::Tween* Tweens::FindLive(TweenId id) {
    if (id == 0) return nullptr;
    // Calls mostly name a tween just started, so look from the newest.
    for (auto it = _tweens.rbegin(); it != _tweens.rend(); ++it) {
        if (it->id == id) return it->dead || !it->object ? nullptr : &*it;
    }
    return nullptr;
}

const Tweens::Tween* Tweens::FindLive(TweenId id) const {
    return const_cast<Tweens*>(this)->FindLive(id);
}

bool Tweens::OnComplete(TweenId id, std::function<void()> onComplete) {
    Tween* t = FindLive(id);
    if (t == nullptr) return false;
    t->onComplete = std::move(onComplete);
    return true;
}

bool Tweens::SetUnscaled(TweenId id, bool unscaled) {
    Tween* t = FindLive(id);
    SceneObject* o = t != nullptr ? t->object.Get() : nullptr;
    if (o == nullptr) return false;
    if (t->unscaled != unscaled) {
        // Keep the time already run, counted on the new clock from now on.
        const World& world = o->GetWorld();
        const double elapsed = Clock(world, t->unscaled) - t->start;
        t->unscaled = unscaled;
        t->start = Clock(world, unscaled) - elapsed;
    }
    return true;
}

bool Tweens::Kill(TweenId id, bool complete) {
    Tween* t = FindLive(id);
    if (t == nullptr) return false;
    t->dead = true;
    if (complete) {
        Apply(*t, 1.0f);
        // The callback may start or kill tweens, which can move the list: take it out first.
        std::function<void()> done = std::move(t->onComplete);
        if (done) done();
    }
    return true;
}

int Tweens::KillAll(const SceneObject* object) {
    if (object == nullptr) return 0;
    int n = 0;
    for (Tween& t : _tweens) {
        if (!t.dead && t.object.Get() == object) {
            t.dead = true;
            ++n;
        }
    }
    return n;
}

bool Tweens::IsTweening(const SceneObject* object) const {
    if (object == nullptr) return false;
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [object](const Tween& t) { return !t.dead && t.object.Get() == object; });
}

bool Tweens::IsRunning(TweenId id) const {
    return FindLive(id) != nullptr;
}

int Tweens::Count() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const Tween& t) { return !t.dead && t.object; }));
}

void Tweens::Apply(Tween& t, float progress) {
    SceneObject* o = t.object.Get();
    if (o == nullptr) return;
    const float e = EaseValue(t.ease, progress);
    switch (t.kind) {
        case Kind::Move:
            o->SetPosition(t.from + (t.to - t.from) * e);
            break;
        case Kind::MoveLocal:
            o->SetLocalPosition(t.from + (t.to - t.from) * e);
            break;
        // A path has no room to overshoot, so curves that do are held to its ends.
        case Kind::Path:
            o->SetPosition(t.path.Evaluate(std::clamp(e, 0.0f, 1.0f)));
            break;
        case Kind::Scale:
            o->SetLocalScale(t.from + (t.to - t.from) * e);
            break;
    }
    // Land exactly on the target, whatever rounding the curve left.
    if (progress >= 1.0f) {
        if (t.kind == Kind::Move || t.kind == Kind::Path)
            o->SetPosition(t.to);
        else if (t.kind == Kind::MoveLocal)
            o->SetLocalPosition(t.to);
        else
            o->SetLocalScale(t.to);
    }
}

void Tweens::LateUpdate(World& world) {
    // Tweens started by a completion callback join the list but wait for the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t k = 0; k < count; ++k) {
        Tween& t = _tweens[k];
        if (t.dead) continue;
        if (!t.object) {
            t.dead = true;  // its object is gone: dropped without completing
            continue;
        }
        const double elapsed = Clock(world, t.unscaled) - t.start;
        const bool done = elapsed >= t.duration - kEndTolerance;
        const float progress = done ? 1.0f : static_cast<float>(elapsed / t.duration);
        Apply(t, progress);
        if (done) {
            t.dead = true;
            std::function<void()> onComplete = std::move(t.onComplete);
            if (onComplete) onComplete();  // may add tweens: `t` is not used past this point
        }
    }
    std::erase_if(_tweens, [](const Tween& t) { return t.dead; });
}

}  // namespace lh
