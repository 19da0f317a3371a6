// What plays the game's sounds: the interface a front end implements (SDL_mixer on the desktop, a
// recorder in tests and headless runs).
#pragma once

#include <string_view>

namespace lh {

// Plays named clips. Volumes are 0..1 before the master volume, which the backend applies to every
// sound it plays. Voices name playing sounds; 0 is never a voice.
class AudioBackend {
  public:
    virtual ~AudioBackend();

    // Plays a clip once, over whatever else is playing; returns its voice, or 0 when it can't play.
    virtual int Play(std::string_view clip, float volume) = 0;
    // Scales every sound, 0..1, from now on.
    virtual void SetMasterVolume(float volume) = 0;
    // Plays a clip over and over until stopped; backends without looping play it once.
    virtual int PlayLoop(std::string_view clip, float volume) { return Play(clip, volume); }
    // Silences one voice; voices already finished or unknown are ignored.
    virtual void Stop(int /*voice*/) {}
    // True while the voice is sounding.
    virtual bool IsPlaying(int /*voice*/) const { return false; }
};

}  // namespace lh
