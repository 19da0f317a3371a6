// Opens SDL_mixer (falling back to the dummy driver), loads WAV clips and plays them on free channels.
#include "frontend/desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace lh {
namespace {

// Matches ALSA's error handler type; swallowing its messages keeps a machine without a sound card
// from filling the terminal with "cannot find card" lines while SDL probes it.
void QuietAlsaErrors(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*fmt*/, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // SDL loads ALSA itself at run time, so reach its handler the same way rather than linking it.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
    if (symbol != nullptr) reinterpret_cast<SetHandler>(symbol)(&QuietAlsaErrors);
    // Left loaded on purpose: the handler must stay installed for as long as SDL may call into ALSA.
}

int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path clipFolder) : _clipFolder(std::move(clipFolder)) {}

MixerAudio::~MixerAudio() {
    Close();
}

bool MixerAudio::Open() {
    Close();
    _error.clear();
    SilenceAlsa();
    if (!OpenDevice()) {
        // No device (a server, a container, a muted VM): carry on with the dummy driver, which
        // consumes sound in real time and plays it nowhere, so channel timing still behaves.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _forcedDummy = true;
        _silent = true;
        if (!OpenDevice()) {
            Close();
            return false;
        }
    }
    if (!_silent) {
        const char* driver = SDL_GetCurrentAudioDriver();
        _silent = driver != nullptr && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "disk") == 0);
    }
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(ToMixerVolume(_masterVolume));
    _open = true;
    return true;
}

bool MixerAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _error = std::string("audio: ") + SDL_GetError();
        return false;
    }
    // 44.1 kHz stereo is what nearly every device runs natively; clips are converted once on load.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _error = std::string("audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _error.clear();
    return true;
}

void MixerAudio::Close() {
    if (_open) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _clips) Mix_FreeChunk(chunk);
        _clips.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }
    if (_forcedDummy) {
        // Give the next Open a fresh try at a real device (one may have been plugged in).
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        _forcedDummy = false;
    }
    _silent = false;
}

bool MixerAudio::Load(const std::string& name) {
    if (!_open) {
        _error = "audio is not open";
        return false;
    }
    if (_clips.contains(name)) return true;
    const std::filesystem::path path = _clipFolder / (name + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        _error = "clip " + path.string() + ": " + Mix_GetError();
        return false;
    }
    _clips.emplace(name, chunk);
    return true;
}

int MixerAudio::Play(const std::string& name, float volume) {
    return Start(name, volume, 0);
}

int MixerAudio::PlayLoop(const std::string& name, float volume) {
    return Start(name, volume, -1);
}

void MixerAudio::Stop(int channel) {
    if (_open && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

int MixerAudio::Start(const std::string& name, float volume, int loops) {
    if (!Load(name)) return -1;
    // Pick the channel ourselves so its volume is set before the first sample plays.
    int channel = -1;
    for (int i = 0; i < kChannels && channel < 0; ++i) {
        if (Mix_Playing(i) == 0) channel = i;
    }
    if (channel < 0) {
        // Every channel is busy: cut the sound that has played longest, it matters least by now.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return -1;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, ToMixerVolume(volume));
    return Mix_PlayChannel(channel, _clips.at(name), loops);
}

bool MixerAudio::IsPlaying(int channel) const {
    return _open && channel >= 0 && Mix_Playing(channel) != 0;
}

int MixerAudio::PlayingCount() const {
    return _open ? Mix_Playing(-1) : 0;
}

void MixerAudio::StopAll() {
    if (_open) Mix_HaltChannel(-1);
}

void MixerAudio::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open) Mix_MasterVolume(ToMixerVolume(_masterVolume));
}

}  // namespace lh
