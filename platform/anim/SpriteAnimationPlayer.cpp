// Playing named 2D animations once per track.
#include "platform/anim/SpriteAnimationPlayer.h"

#include <fmt/format.h>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

namespace {
const std::string kNone;
// Frame times add up in floating point: an animation this close to its end has ended.
constexpr double kEndTolerance = 1e-5;  // seconds
}  // namespace

LH_DEFINE_COMPONENT(SpriteAnimationPlayer)

void SpriteAnimationPlayer::Describe(TypeBuilder<SpriteAnimationPlayer>& t) {
    t.Field("animationNames", &SpriteAnimationPlayer::animationNames)
        .Field("animationLengths", &SpriteAnimationPlayer::animationLengths)
        .Method("PlayOnce", &SpriteAnimationPlayer::PlayOnceByName)
        .Method("IsPlaying", &SpriteAnimationPlayer::IsPlaying)
        .Method("Current", &SpriteAnimationPlayer::CurrentOf)
        .Method("Stop", &SpriteAnimationPlayer::Stop);
}

void SpriteAnimationPlayer::Awake() {
    // The two lists come from the scene separately; this is the first point that sees both.
    if (animationNames.size() != animationLengths.size()) {
        LogError(
            fmt::format("SpriteAnimationPlayer on {}: {} animationNames but {} animationLengths; "
                        "animations without a length can't be played",
                        GameObject().Path(), animationNames.size(), animationLengths.size()));
    }
    for (std::size_t k = 0; k < animationLengths.size(); ++k) {
        if (animationLengths[k] < 0.0f) {
            LogError(fmt::format(
                "SpriteAnimationPlayer on {}: animation {} has a negative length {}; it plays as 0",
                GameObject().Path(), k < animationNames.size() ? animationNames[k] : "?",
                animationLengths[k]));
            animationLengths[k] = 0.0f;
        }
    }
}

float SpriteAnimationPlayer::LengthOf(std::string_view name) const {
    for (std::size_t k = 0; k < animationNames.size() && k < animationLengths.size(); ++k) {
        if (animationNames[k] == name) return animationLengths[k] >= 0.0f ? animationLengths[k] : 0.0f;
    }
    return -1.0f;
}

float SpriteAnimationPlayer::PlayOnce(int track, std::string_view name) {
    const float length = LengthOf(name);
    if (length < 0.0f) {
        LogError(fmt::format("SpriteAnimationPlayer on {}: no animation {}", GameObject().Path(), name));
        return 0.0f;
    }
    if (track < 0 || track >= kMaxTracks) {
        LogError(fmt::format("SpriteAnimationPlayer on {}: track {} for {}; tracks go from 0 to {}",
                             GameObject().Path(), track, name, kMaxTracks - 1));
        return 0.0f;
    }
    if (static_cast<std::size_t>(track) >= _tracks.size())
        _tracks.resize(static_cast<std::size_t>(track) + 1);
    Track& t = _tracks[static_cast<std::size_t>(track)];
    t.name = std::string(name);
    t.startedAt = GetTime().time;
    t.length = length;
    return length;
}

bool SpriteAnimationPlayer::IsPlaying(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return false;
    const Track& t = _tracks[static_cast<std::size_t>(track)];
    return !t.name.empty() && GetTime().time - t.startedAt < static_cast<double>(t.length) - kEndTolerance;
}

const std::string& SpriteAnimationPlayer::Current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return kNone;
    return _tracks[static_cast<std::size_t>(track)].name;
}

float SpriteAnimationPlayer::Elapsed(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return 0.0f;
    const Track& t = _tracks[static_cast<std::size_t>(track)];
    return t.name.empty() ? 0.0f : static_cast<float>(GetTime().time - t.startedAt);
}

void SpriteAnimationPlayer::Stop(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < _tracks.size())
        _tracks[static_cast<std::size_t>(track)] = Track{};
}

}  // namespace lh
