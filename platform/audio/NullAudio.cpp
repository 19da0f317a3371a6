// Recording sounds instead of playing them.
#include "platform/audio/NullAudio.h"

#include <algorithm>
#include <limits>

#include "platform/core/Time.h"

namespace lh {

namespace {
// Frame times add up in floating point: a sound this close to its end has ended.
constexpr double kEndTolerance = 1e-5;  // seconds

float Unit(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN reads as silent
}
}  // namespace

double NullAudio::Now() const {
    return _clock != nullptr ? _clock->realtimeSinceStartup : 0.0;
}

int NullAudio::Start(std::string_view clip, float volume, bool loop) {
    if (clip.empty()) return 0;
    // Sounds that ended no longer need tracking; dropping them here keeps the list short.
    const double now = Now();
    std::erase_if(_voices, [now](const Voice& v) { return !v.loop && v.endsAt - kEndTolerance <= now; });

    // Past the last kKeptPlays the oldest record is reused in place, its text's room with it, so a long run
    // neither grows the record nor allocates for it.
    if (_plays.size() < kKeptPlays) {
        _plays.emplace_back();
    } else {
        std::rotate(_plays.begin(), _plays.begin() + 1, _plays.end());
    }
    AudioPlay& play = _plays.back();
    play.clip.assign(clip);
    play.requestedVolume = Unit(volume);
    play.volume = play.requestedVolume * _master;
    play.time = _clock != nullptr ? _clock->time : 0.0;
    play.loop = loop;
    play.voice = _nextVoice++;
    auto length = _lengths.find(play.clip);
    const double seconds = length != _lengths.end() ? length->second : _defaultLength;
    const double endsAt = _clock == nullptr ? std::numeric_limits<double>::infinity() : now + seconds;
    _voices.push_back(Voice{play.voice, endsAt, loop});
    return play.voice;
}

int NullAudio::Play(std::string_view clip, float volume) {
    return Start(clip, volume, false);
}

int NullAudio::PlayLoop(std::string_view clip, float volume) {
    return Start(clip, volume, true);
}

void NullAudio::SetMasterVolume(float volume) {
    _master = Unit(volume);
}

void NullAudio::Stop(int voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudio::IsPlaying(int voice) const {
    const double now = Now();
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) {
        return v.id == voice && (v.loop || now < v.endsAt - kEndTolerance);
    });
}

int NullAudio::PlayingCount() const {
    const double now = Now();
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [now](const Voice& v) {
        return v.loop || now < v.endsAt - kEndTolerance;
    }));
}

}  // namespace lh
