// Sound sources playing through the audio service.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/Audio.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clips", &AudioSource::clips)
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("PlayOneShot", &AudioSource::PlayOneShotByName)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("IsPlaying", &AudioSource::IsPlaying);
}

Audio* AudioSource::Service() const {
    Audio* audio = GetWorld().GetService<Audio>();
    if (audio == nullptr && !_missingReported) {
        _missingReported = true;  // once per source: a missing service is one mistake, not one per sound
        LogError("AudioSource on " + GameObject().Path() +
                 ": the world has no Audio service; sounds are dropped");
    }
    return audio;
}

void AudioSource::PlayOneShot(std::string_view clipName) {
    if (clipName.empty()) {
        LogError("AudioSource on " + GameObject().Path() + ": PlayOneShot without a clip name");
        return;
    }
    if (Audio* audio = Service()) audio->Play(clipName, volume);
}

void AudioSource::PlayOneShot(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        LogError("AudioSource on " + GameObject().Path() + ": no clip " + std::to_string(index) +
                 " (it has " + std::to_string(clips.size()) + ")");
        return;
    }
    PlayOneShot(std::string_view(clips[static_cast<std::size_t>(index)]));
}

void AudioSource::PlayOneShotByName(std::string clipName) {
    const bool digits = !clipName.empty() && clipName.size() < 10 &&
                        std::all_of(clipName.begin(), clipName.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (digits)
        PlayOneShot(std::stoi(clipName));
    else
        PlayOneShot(std::string_view(clipName));
}

void AudioSource::Play() {
    Audio* audio = Service();
    if (audio == nullptr) return;
    Stop();
    if (clip.empty()) {
        LogError("AudioSource on " + GameObject().Path() + ": Play without a default clip");
        return;
    }
    _voice = loop ? audio->PlayLoop(clip, volume) : audio->Play(clip, volume);
    _voiceGeneration = audio->Generation();
}

void AudioSource::Stop() {
    if (_voice == 0) return;
    Audio* audio = GetWorld().GetService<Audio>();
    if (audio != nullptr && audio->Generation() == _voiceGeneration) audio->Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    if (_voice == 0) return false;
    const Audio* audio = GetWorld().GetService<Audio>();
    return audio != nullptr && audio->Generation() == _voiceGeneration && audio->IsPlaying(_voice);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace lh
