// The Audio service's backend on the desktop: the game's clip names played through SDL_mixer.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/desktop/MixerAudio.h"
#include "platform/audio/AudioBackend.h"

namespace lh {

class Log;

// Plays what the game asks of its Audio service. Clip names are the shipped files' names ("coin" plays
// content/audio/coin.wav), or one of the names the game's sound lists use for a purpose ("win",
// "wrong", "eating", ...), which map to the nearest shipped clip. A name that matches nothing plays
// nothing and is reported once in the log. Owns the mixer, which opens SDL's silent driver when the
// machine has no sound device.
class MixerAudioBackend : public AudioBackend {
  public:
    // Takes an opened (or unopened: then nothing plays) mixer; unknown clips are reported to `log`.
    MixerAudioBackend(std::unique_ptr<MixerAudio> mixer, Log* log);

    // Plays the clip once on a free mixer channel (the oldest sound makes room when none is free).
    int Play(std::string_view clip, float volume) override;
    // Plays the clip over and over until stopped (a burning station's crackle).
    int PlayLoop(std::string_view clip, float volume) override;
    // Scales every sound through the mixer's master volume, 0..1.
    void SetMasterVolume(float volume) override;
    // Silences the voice, unless its channel has gone to a newer sound already.
    void Stop(int voice) override;
    // True while the voice's channel still plays it.
    bool IsPlaying(int voice) const override;

    // Silences every voice (the desktop's own pause).
    void StopAll();
    // The mixer the backend plays through.
    MixerAudio& Mixer() { return *_mixer; }

    // The file (without ".wav") in `folder` a clip name plays: the name itself, in any letter case and
    // with or without ".wav", when such a file is there; else the file its purpose maps to; "" when it
    // matches nothing.
    static std::string FileFor(std::string_view clip, const std::filesystem::path& folder);
    // The settings' stored sound value (a slider from 0 to `top`, default 3) as a 0..1 master volume.
    static float VolumeFromSetting(float stored, float top);

  private:
    // Starts a clip; returns its voice or 0.
    int Start(std::string_view clip, float volume, bool loop);
    // The file a clip name plays in this mixer's folder, remembered per name.
    const std::string& Resolve(std::string_view clip);

    std::unique_ptr<MixerAudio> _mixer;
    Log* _log;
    std::unordered_map<std::string, std::string> _files;     // clip name -> file, "" for unknown
    std::array<int, MixerAudio::kChannels> _channelVoice{};  // which voice each channel plays
    int _nextVoice = 1;
};

}  // namespace lh
