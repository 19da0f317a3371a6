// A sound source on a scene object: the till's coin sound, a door, the PC's startup chime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace lh {

class Audio;

// Plays clips through the world's Audio service. One-shots overlap freely (two coins dropped together
// are both heard); the default clip is one sound that Play restarts and Stop silences, and which stops
// when the source is switched off or its object hidden.
class AudioSource : public Component {
    LH_COMPONENT(AudioSource, Component)
  public:
    std::vector<std::string> clips;  // clips to pick by number
    std::string clip;                // the default clip, for Play
    float volume = 1.0f;             // 0..1, before the master volume
    bool loop = false;               // the default clip repeats until stopped
    bool playOnAwake = false;        // plays the default clip whenever the source comes alive

    static void Describe(TypeBuilder<AudioSource>& t);

    // Plays a clip once by name, over anything already playing.
    void PlayOneShot(std::string_view clipName);
    // Plays `clips[index]` once; an index outside the list is an error line and plays nothing.
    void PlayOneShot(int index);
    // Plays the default clip from the start, stopping it first when it is playing.
    void Play();
    // Stops the default clip.
    void Stop();
    // True while the default clip plays.
    bool IsPlaying() const;

    // Plays the default clip when playOnAwake is set.
    void OnEnable() override;
    // Stops the default clip.
    void OnDisable() override;

  private:
    // Scenes and scripts name a clip, or give its number in `clips` (a text of digits counts as one).
    void PlayOneShotByName(std::string clipName);
    Audio* Service() const;

    int _voice = 0;  // the default clip's voice
    int _voiceGeneration = 0;
    mutable bool _missingReported = false;
};

}  // namespace lh
