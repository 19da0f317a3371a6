// The cue queue.
#include "platform/core/Cues.h"

#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lh {

Cue Cue::EffectStarted(std::string_view effect, SceneObject* at) {
    Cue cue;
    cue.kind = CueKind::EffectStarted;
    cue.effect = effect;
    cue.at = at;
    return cue;
}

Cue Cue::EffectStopped(std::string_view effect, SceneObject* at) {
    Cue cue = EffectStarted(effect, at);
    cue.kind = CueKind::EffectStopped;
    return cue;
}

Cue Cue::Burst(std::string_view effect, SceneObject* at, const Vector3& position) {
    Cue cue = EffectStarted(effect, at);
    cue.kind = CueKind::Burst;
    cue.position = position;
    return cue;
}

Cue Cue::Coins(SceneObject* from, SceneObject* to, int amount) {
    Cue cue;
    cue.kind = CueKind::Coins;
    cue.effect = "Coins";
    cue.at = from;
    cue.to = to;
    cue.amount = amount;
    return cue;
}

Cue Cue::Confirmation(std::string_view text, int price) {
    Cue cue;
    cue.kind = CueKind::Confirmation;
    cue.text = text;
    cue.amount = price;
    return cue;
}

Cue Cue::Notice(std::string_view text) {
    Cue cue;
    cue.kind = CueKind::Notice;
    cue.text = text;
    return cue;
}

void Cues::Raise(World& world, Cue cue) {
    Cues* queue = world.GetService<Cues>();
    if (queue == nullptr) return;
    cue.time = world.GetTime().time;
    queue->Push(std::move(cue));
}

void Cues::Push(Cue cue) {
    if (_count == kCapacity) {
        // The oldest goes: a front end that drains every frame never gets here.
        _ring[_head] = Cue();
        _head = (_head + 1) % kCapacity;
        --_count;
        ++_dropped;
    }
    _ring[(_head + _count) % kCapacity] = std::move(cue);
    ++_count;
}

}  // namespace lh
