// The tween service: moves, path moves and scale changes of scene objects over time, with easing and a
// completion callback.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Ease.h"

namespace lh {

class SceneObject;

// Names one running tween. 0 is never a tween: it is what starting one on a missing object gives.
using TweenId = std::uint64_t;

// Runs every tween of a world. Tweens advance once per frame, after components and routines, by game
// time (or real time when asked), so a paused game holds them still. A tween started during a frame
// counts its time from that frame, so a one-second move started in an Update lands exactly one game
// second later. Several tweens may drive the same object; the one started last writes last.
//
// A tween lives no longer than its object: once the object is destroyed the tween is dropped quietly
// and its completion callback never runs. Starting a tween on an object that is null or already
// destroyed does nothing and returns 0, which every other call accepts and ignores.
//
// Durations are seconds of any length: progress is kept here in double-precision seconds and only
// the easing curves come from tweeny, whose own 16-bit millisecond durations would cap a tween at
// about 65 seconds.
class Tweens : public Service {
  public:
    // Moves an object's world position to a target.
    TweenId MoveTo(SceneObject* object, const Vector3& worldTarget, float seconds, Ease ease = Ease::Linear);
    // Moves an object's position within its parent to a target.
    TweenId MoveLocalTo(SceneObject* object, const Vector3& localTarget, float seconds,
                        Ease ease = Ease::Linear);
    // Moves an object along a Catmull-Rom curve that starts at its current world position and passes
    // through every waypoint (world positions) in order, ten straight pieces per stretch, at a steady
    // speed shaped by the ease. With no waypoints the object stays put and the tween still completes.
    TweenId MovePath(SceneObject* object, std::span<const Vector3> waypoints, float seconds,
                     Ease ease = Ease::Linear);
    // Changes an object's local scale to a target.
    TweenId ScaleTo(SceneObject* object, const Vector3& scale, float seconds, Ease ease = Ease::Linear);

    // Sets what runs once when the tween reaches its end (replacing an earlier one); false when the
    // tween is not running (finished, killed, or 0).
    bool OnComplete(TweenId id, std::function<void()> onComplete);
    // Makes the tween count real time instead of game time, so it runs while the game is paused.
    bool SetUnscaled(TweenId id, bool unscaled);
    // Stops a tween where it is; with `complete` it jumps to its end and runs its completion first.
    // False when it was not running.
    bool Kill(TweenId id, bool complete = false);
    // Stops every tween on an object where it is; returns how many were stopped.
    int KillAll(const SceneObject* object);
    // True while a tween runs on the object.
    bool IsTweening(const SceneObject* object) const;
    // True while the tween runs.
    bool IsRunning(TweenId id) const;
    // How many tweens run.
    int Count() const;

    // Advances every tween by this frame's time (the world calls this after routines).
    void LateUpdate(World& world) override;

  private:
    enum class Kind { Move, MoveLocal, Path, Scale };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Move;
        Ref<SceneObject> object;
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        CatmullRomPath path;
        double start = 0.0;     // clock reading when it began, seconds
        double duration = 0.0;  // seconds
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool dead = false;
        std::function<void()> onComplete;
    };

    TweenId Start(SceneObject* object, Kind kind, const Vector3& from, const Vector3& to, float seconds,
                  Ease ease);
    Tween* FindLive(TweenId id);
    const Tween* FindLive(TweenId id) const;
    static void Apply(Tween& t, float progress);
    static double Clock(const World& world, bool unscaled);

    std::vector<Tween> _tweens;  // in start order
    TweenId _nextId = 1;
};

}  // namespace lh
