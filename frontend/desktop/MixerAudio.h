// Sound through SDL_mixer: short WAV clips played on free channels, with a master volume.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace lh {

// Plays the game's one-shot sounds (coins, clicks, doors). Clips are WAV files found by name in one
// folder and loaded on first use. Machines without a sound card still run the game: opening then
// falls back to SDL's silent dummy driver without printing anything.
class MixerAudio {
  public:
    // Clips are looked up as <clipFolder>/<name>.wav.
    explicit MixerAudio(std::filesystem::path clipFolder = "content/audio");
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio();

    // Opens the audio device, or the silent one when there is none. False only when even that fails.
    bool Open();
    // Stops every sound, frees the clips and closes the device; safe to call twice.
    void Close();
    bool IsOpen() const { return _open; }
    // True when no real device could be opened and sounds go nowhere.
    bool IsSilent() const { return _silent; }
    // Where clips are looked up.
    const std::filesystem::path& ClipFolder() const { return _clipFolder; }
    // Why the last Open or Load failed.
    const std::string& Error() const { return _error; }

    // Loads a clip ahead of time so its first play doesn't stall a frame. False when it's missing or
    // isn't a WAV the mixer reads.
    bool Load(const std::string& name);
    bool IsLoaded(const std::string& name) const { return _clips.contains(name); }

    // Plays a clip once at volume 0..1, over whatever else is playing. When every channel is busy the
    // oldest sound makes room. Returns the channel used, or -1 when the clip can't be played.
    int Play(const std::string& name, float volume = 1.0f);
    // Plays a clip over and over (a fire's crackle) until Stop; otherwise like Play.
    int PlayLoop(const std::string& name, float volume = 1.0f);
    // Silences one channel; a channel that is quiet already, or out of range, is left alone.
    void Stop(int channel);
    // Whether anything is still sounding on the channel.
    bool IsPlaying(int channel) const;
    // How many channels are sounding right now.
    int PlayingCount() const;
    // Silences everything at once (pausing the game, leaving to the menu).
    void StopAll();

    // Scales every sound, 0..1.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    // Sounds that can play at the same time.
    static constexpr int kChannels = 24;

  private:
    // Opens the device with whichever driver SDL picks; quiet about failures.
    bool OpenDevice();
    // Plays a clip on a free (or the oldest) channel, `loops` extra times (-1 for ever).
    int Start(const std::string& name, float volume, int loops);

    std::filesystem::path _clipFolder;
    std::unordered_map<std::string, Mix_Chunk*> _clips;
    float _masterVolume = 1.0f;
    bool _open = false;
    bool _silent = false;
    bool _forcedDummy = false;
    std::string _error;
};

}  // namespace lh
