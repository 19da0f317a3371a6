// Routing sounds to the backend in use.
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/NullAudio.h"
#include "platform/core/World.h"

namespace lh {

namespace {
float Unit(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN reads as silent
}
}  // namespace

Audio::Audio(const World& world) : _world(world) {
    SetBackend(nullptr);
}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend == nullptr) {
        auto recorder = std::make_unique<NullAudio>(&_world.GetTime());
        _recorder = recorder.get();
        backend = std::move(recorder);
    } else {
        _recorder = dynamic_cast<NullAudio*>(backend.get());
    }
    _backend = std::move(backend);
    ++_generation;
    _backend->SetMasterVolume(_master);
}

void Audio::SetMasterVolume(float volume) {
    _master = Unit(volume);
    _backend->SetMasterVolume(_master);
}

int Audio::Play(std::string_view clip, float volume) {
    if (clip.empty()) return 0;
    return _backend->Play(clip, Unit(volume));
}

int Audio::PlayLoop(std::string_view clip, float volume) {
    if (clip.empty()) return 0;
    return _backend->PlayLoop(clip, Unit(volume));
}

void Audio::Stop(int voice) {
    if (voice != 0) _backend->Stop(voice);
}

bool Audio::IsPlaying(int voice) const {
    return voice != 0 && _backend->IsPlaying(voice);
}

}  // namespace lh
