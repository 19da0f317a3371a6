// The silent audio backend: plays nothing and writes down every sound asked for, for tests and the
// headless runner.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace lh {

struct Time;

// One sound asked of the silent backend.
struct AudioPlay {
    std::string clip;
    float volume = 1.0f;           // as heard: the requested volume times the master volume, 0..1
    float requestedVolume = 1.0f;  // as asked, before the master volume
    double time = 0.0;             // game time when it started, seconds
    bool loop = false;
    int voice = 0;
};

// A backend that records instead of playing. A sound counts as playing for its clip's length in real
// time (one second unless told otherwise), so overlapping sounds can be counted; a looped one plays
// until stopped. Without a clock, time stands still and every sound plays until stopped.
class NullAudio : public AudioBackend {
  public:
    // `clock` gives the times written down; it must outlive the backend (null = no clock).
    explicit NullAudio(const Time* clock = nullptr) : _clock(clock) {
        // The record fills up to its full length during play: take its room now, not mid-game.
        _plays.reserve(kKeptPlays);
        _voices.reserve(kKeptVoices);
    }

    // Writes the sound down and counts it as playing.
    int Play(std::string_view clip, float volume) override;
    int PlayLoop(std::string_view clip, float volume) override;
    void SetMasterVolume(float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // The master volume last set, 0..1.
    float MasterVolume() const { return _master; }
    // Plays written down at most; older ones are forgotten.
    static constexpr std::size_t kKeptPlays = 256;

    // Sounds playing at once that fit before the list of them grows.
    static constexpr std::size_t kKeptVoices = 64;

    // The sounds asked for since the start or the last ClearPlays, in order: the last kKeptPlays of them.
    const std::vector<AudioPlay>& Plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }
    // How many sounds are playing at once right now.
    int PlayingCount() const;
    // Sets how long a clip plays, seconds.
    void SetClipLength(std::string clip, float seconds) { _lengths[std::move(clip)] = seconds; }
    // Sets how long clips without a length of their own play, seconds.
    void SetDefaultClipLength(float seconds) { _defaultLength = seconds; }

  private:
    // One sound still sounding.
    struct Voice {
        int id = 0;
        double endsAt = 0.0;  // real time, seconds; never for loops
        bool loop = false;
    };
    int Start(std::string_view clip, float volume, bool loop);
    double Now() const;

    const Time* _clock;
    float _master = 1.0f;
    float _defaultLength = 1.0f;
    int _nextVoice = 1;
    std::vector<AudioPlay> _plays;
    std::vector<Voice> _voices;
    std::unordered_map<std::string, float> _lengths;
};

}  // namespace lh
