// The audio service: the one place sounds go through, owning whichever backend plays them.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Service.h"

namespace lh {

class NullAudio;
class World;

// Owns the backend that plays the game's sounds and the master volume. It starts with the silent,
// recording backend on the world's clock; the desktop swaps in its mixer. Volumes are clamped to 0..1
// here, so no backend sees a bad one.
class Audio : public Service {
  public:
    // Starts with a NullAudio that reads the world's clock (the world must outlive the service).
    explicit Audio(const World& world);
    ~Audio() override;

    // Swaps the backend (null = the recording one again); the master volume carries over. Voices of
    // the old backend are forgotten.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use.
    AudioBackend& Backend() { return *_backend; }
    // The recording backend when that is the one in use, else null.
    NullAudio* Recorder() const { return _recorder; }

    // Scales every sound, 0..1.
    void SetMasterVolume(float volume);
    // The master volume, 0..1.
    float MasterVolume() const { return _master; }

    // Plays a clip once at a volume 0..1 (before the master volume); returns its voice or 0.
    int Play(std::string_view clip, float volume = 1.0f);
    // Plays a clip until stopped; returns its voice or 0.
    int PlayLoop(std::string_view clip, float volume = 1.0f);
    // Silences a voice.
    void Stop(int voice);
    // True while a voice is sounding.
    bool IsPlaying(int voice) const;
    // Counts backend swaps, so a voice kept from before a swap can be told from a new one.
    int Generation() const { return _generation; }

  private:
    const World& _world;
    std::unique_ptr<AudioBackend> _backend;
    NullAudio* _recorder = nullptr;  // _backend, when it is the recording one
    float _master = 1.0f;
    int _generation = 0;
};

}  // namespace lh
