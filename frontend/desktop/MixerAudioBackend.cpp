// Clip names to shipped files, voices to mixer channels, and the settings' volume scale.
#include "frontend/desktop/MixerAudioBackend.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace lh {
namespace {

// Names the game's sound lists give by purpose, and the shipped clip that serves each. The effects
// service's list is click, win, right, wrong, (unused), eating, cash, tournament, voice, start voice.
struct ClipAlias {
    const char* name;
    const char* file;
};
constexpr ClipAlias kAliases[] = {
    {"button", "click"},       {"tap", "click"},
    {"win", "task"},           {"winning", "task"},
    {"levelcomplete", "task"}, {"complete", "task"},
    {"tournament", "task"},    {"fanfare", "task"},
    {"right", "pop"},          {"correct", "pop"},
    {"eating", "pop"},         {"eat", "pop"},
    {"voice", "pop"},          {"npc", "pop"},
    {"talk", "pop"},           {"startvoice", "pop"},
    {"wrong", "error"},        {"fail", "error"},
    {"denied", "error"},       {"money", "cash"},
    {"cashregister", "cash"},  {"coins", "coin"},
    {"spray", "water"},        {"extinguisher", "water"},
    {"step", "footstep"},      {"footsteps", "footstep"},
    {"punch", "hit"},          {"attack", "hit"},
    {"swing", "hit"},          {"dooropen", "door"},
    {"doorclose", "door"},     {"burn", "fire"},
    {"advert", "ad"},          {"advertisement", "ad"},
};

std::string Normalised(std::string_view clip) {
    std::string name(clip);
    if (name.size() > 4 && name.ends_with(".wav")) name.resize(name.size() - 4);
    std::string out;
    out.reserve(name.size());
    // "Start Voice", "start_voice" and "startVoice" all mean the same clip.
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == ' ' || ch == '_' || ch == '-') continue;
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

bool Ships(const std::filesystem::path& folder, const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(folder / (file + ".wav"), ec);
}

}  // namespace

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<MixerAudio> mixer, Log* log)
    : _mixer(std::move(mixer)), _log(log) {}

std::string MixerAudioBackend::FileFor(std::string_view clip, const std::filesystem::path& folder) {
    const std::string name = Normalised(clip);
    if (Ships(folder, name)) return name;
    for (const ClipAlias& alias : kAliases) {
        if (name == alias.name && Ships(folder, alias.file)) return alias.file;
    }
    return "";
}

float MixerAudioBackend::VolumeFromSetting(float stored, float top) {
    if (!(top > 0.0f) || !(stored > 0.0f)) return 0.0f;  // NaN reads as silence too
    return std::clamp(stored / top, 0.0f, 1.0f);
}

const std::string& MixerAudioBackend::Resolve(std::string_view clip) {
    const std::string key(clip);
    if (auto it = _files.find(key); it != _files.end()) return it->second;
    std::string file = FileFor(clip, _mixer->ClipFolder());
    if (file.empty() && _log != nullptr) {
        _log->Error("sound: no clip for \"" + key + "\" in " + _mixer->ClipFolder().string() +
                    " (neither a file of that name nor a known purpose); it plays nothing");
    }
    return _files.emplace(key, std::move(file)).first->second;
}

int MixerAudioBackend::Start(std::string_view clip, float volume, bool loop) {
    if (!_mixer->IsOpen()) return 0;
    const std::string& file = Resolve(clip);
    if (file.empty()) return 0;
    const int channel = loop ? _mixer->PlayLoop(file, volume) : _mixer->Play(file, volume);
    if (channel < 0 || channel >= MixerAudio::kChannels) return 0;
    const int voice = _nextVoice++;
    if (_nextVoice <= 0) _nextVoice = 1;  // voices stay positive however long the session runs
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int MixerAudioBackend::Play(std::string_view clip, float volume) {
    return Start(clip, volume, false);
}

int MixerAudioBackend::PlayLoop(std::string_view clip, float volume) {
    return Start(clip, volume, true);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    _mixer->SetMasterVolume(volume);
}

void MixerAudioBackend::Stop(int voice) {
    if (voice <= 0) return;
    for (std::size_t channel = 0; channel < _channelVoice.size(); ++channel) {
        if (_channelVoice[channel] != voice) continue;
        // A channel handed to a newer sound no longer belongs to this voice, which has ended already.
        _mixer->Stop(static_cast<int>(channel));
        _channelVoice[channel] = 0;
    }
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    if (voice <= 0) return false;
    for (std::size_t channel = 0; channel < _channelVoice.size(); ++channel) {
        if (_channelVoice[channel] == voice) return _mixer->IsPlaying(static_cast<int>(channel));
    }
    return false;
}

void MixerAudioBackend::StopAll() {
    _mixer->StopAll();
    _channelVoice.fill(0);
}

}  // namespace lh
