// What the game tells a front end that it can't read off the objects: an effect starting or stopping at
// an object, a burst, coins flying from one place to another, a word to the player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace lh {

class SceneObject;

// What a cue says.
enum class CueKind {
    EffectStarted,  // `effect` runs at `at` until a matching EffectStopped; the front end draws it in
                    // place of the object's own look
    EffectStopped,  // `effect` at `at` is over
    Burst,          // `effect` plays once at `position` (`at`: the object standing in for it, if any)
    Coins,          // coins worth `amount` fly from `at` to `to`
    Confirmation,   // something the player paid for went through: `text` says what, `amount` its price
    Notice,         // what the player just did changed nothing: `text` says why
};

// One thing for the front end to show.
struct Cue {
    CueKind kind = CueKind::Burst;
    std::string_view effect;  // what plays ("Fire", "TaskComplete"); a name with static storage
    Ref<SceneObject> at;      // where it plays (coins: where they start); may be none
    Ref<SceneObject> to;      // coins: where they fly to; may be none
    Vector3 position{0.0f};   // a burst's place in the world
    int amount = 0;           // coins: the cash they stand for; a confirmation: the price paid
    std::string_view text;    // a confirmation or a notice: what it tells the player; static storage
    double time = 0.0;        // seconds of game time when it was raised

    static Cue EffectStarted(std::string_view effect, SceneObject* at);
    static Cue EffectStopped(std::string_view effect, SceneObject* at);
    static Cue Burst(std::string_view effect, SceneObject* at, const Vector3& position);
    static Cue Coins(SceneObject* from, SceneObject* to, int amount);
    static Cue Confirmation(std::string_view text, int price);
    static Cue Notice(std::string_view text);
};

// The world's queue of cues: game classes raise them, a front end drains them each frame. Nothing in the
// game reads them back. It holds the last `kCapacity` cues; older ones are dropped (and counted) when no
// front end drains, as in a headless run, so raising never allocates.
class Cues : public Service {
  public:
    static constexpr std::size_t kCapacity = 256;

    // Raises a cue on the world's queue, stamped with the game time; nothing when the world has none.
    static void Raise(World& world, Cue cue);
    // Adds a cue.
    void Push(Cue cue);
    // Hands every cue since the last drain to `sink`, oldest first, and forgets them.
    template <class Sink>
    void Drain(Sink&& sink) {
        while (_count > 0) {
            Cue cue = std::move(_ring[_head]);
            _ring[_head] = Cue();
            _head = (_head + 1) % kCapacity;
            --_count;
            sink(cue);
        }
    }
    // Cues waiting now.
    std::size_t Pending() const { return _count; }
    // Cues dropped for want of room since the world began.
    std::uint64_t Dropped() const { return _dropped; }

  private:
    std::array<Cue, kCapacity> _ring{};
    std::size_t _head = 0;
    std::size_t _count = 0;
    std::uint64_t _dropped = 0;
};

}  // namespace lh
