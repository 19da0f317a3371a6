// A flat, two-dimensional character's animation player: named animations played once on numbered
// tracks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace lh {

// Plays named animations of a 2D rig (a mini-game fighter, the cafe mascot) once each, on tracks that
// run side by side (say, 0 for the body and 1 for the face). It keeps what plays and for how long; the
// desktop draws from it. Times are game time, counted from the moment an animation is asked for. The
// animations and their lengths come from the scene as two lists of the same size.
class SpriteAnimationPlayer : public Component {
    LH_COMPONENT(SpriteAnimationPlayer, Component)
  public:
    // Tracks a player has, numbered from 0. A rig has a body and a face or so; a track number from a
    // script or a scene beyond this is a mistake, and the track list must not grow to it.
    static constexpr int kMaxTracks = 16;

    std::vector<std::string> animationNames;
    std::vector<float> animationLengths;  // seconds, by position in animationNames

    static void Describe(TypeBuilder<SpriteAnimationPlayer>& t);

    // Plays an animation once on a track, replacing what played there; returns its length in seconds.
    // An unknown name or a track outside 0..kMaxTracks-1 is an error line and returns 0 (the track is left
    // as it was).
    float PlayOnce(int track, std::string_view name);
    // True until the animation last played on the track has run its length.
    bool IsPlaying(int track) const;
    // The animation last played on the track, kept after it ends (it holds its last pose); empty when
    // nothing has played there or the track was stopped.
    const std::string& Current(int track) const;
    // Seconds of game time since the track's animation started (0 for a track that plays nothing).
    float Elapsed(int track) const;
    // Clears a track.
    void Stop(int track);
    // The length of a named animation, seconds; negative when it has none.
    float LengthOf(std::string_view name) const;

    // Checks the two lists against each other; mismatches are error lines.
    void Awake() override;

  private:
    // What one track plays.
    struct Track {
        std::string name;
        double startedAt = 0.0;  // game time, seconds
        float length = 0.0f;     // seconds
    };
    // Scripts pass the name as text.
    float PlayOnceByName(int track, std::string name) { return PlayOnce(track, name); }
    const std::string& CurrentOf(int track) const { return Current(track); }

    std::vector<Track> _tracks;
};

}  // namespace lh
