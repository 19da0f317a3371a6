// Checks the SDL_mixer backend: quiet start on machines without sound, the shipped clips, overlapping
// plays and volumes.
#include "frontend/desktop/MixerAudio.h"

#include <cstdlib>
#include <string>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace lh {
namespace {

const char* const kShippedClips[] = {"coin", "cash", "click", "door",  "fire",     "water",
                                     "task", "hit",  "pop",   "error", "footstep", "ad"};

// Restores SDL_AUDIODRIVER as it was when a test is done with it.
class AudioDriverOverride {
  public:
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        if (_old.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        }
    }

  private:
    std::string _old;
};

// Tests that play sound use the silent driver, so running them never makes a noise on a desk.
class MixerAudioTest : public ::testing::Test {
  protected:
    AudioDriverOverride _driver{"dummy"};
    MixerAudio _audio;
};

TEST(MixerAudio, OpensQuietlyWhateverTheMachineHas) {
    MixerAudio audio;
    testing::internal::CaptureStderr();
    const bool opened = audio.Open();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(opened) << audio.Error();
    EXPECT_EQ(printed, "");
}

TEST(MixerAudio, FallsBackToSilenceWhenTheDeviceWontOpen) {
    AudioDriverOverride driver("lanhouse-no-such-driver");
    MixerAudio audio;
    ASSERT_TRUE(audio.Open()) << audio.Error();
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_GE(audio.Play("coin"), 0);
}

TEST_F(MixerAudioTest, EveryShippedClipLoads) {
    ASSERT_TRUE(_audio.Open()) << _audio.Error();
    for (const char* name : kShippedClips) EXPECT_TRUE(_audio.Load(name)) << _audio.Error();
}

TEST_F(MixerAudioTest, MissingClipIsRefusedWithAReason) {
    ASSERT_TRUE(_audio.Open());
    EXPECT_EQ(_audio.Play("no-such-clip"), -1);
    EXPECT_NE(_audio.Error().find("no-such-clip.wav"), std::string::npos) << _audio.Error();
}

TEST_F(MixerAudioTest, SameClipOverlapsOnSeparateChannels) {
    ASSERT_TRUE(_audio.Open());
    const int first = _audio.Play("fire");
    const int second = _audio.Play("fire");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(_audio.IsPlaying(first));
    EXPECT_TRUE(_audio.IsPlaying(second));
}

TEST_F(MixerAudioTest, FullChannelsMakeRoomForTheNewestSound) {
    ASSERT_TRUE(_audio.Open());
    for (int i = 0; i < MixerAudio::kChannels; ++i) ASSERT_GE(_audio.Play("fire"), 0);
    EXPECT_GE(_audio.Play("coin"), 0);
    EXPECT_EQ(_audio.PlayingCount(), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, VolumesAreHeldToTheirRange) {
    ASSERT_TRUE(_audio.Open());
    const int loud = _audio.Play("click", 3.0f);
    const int half = _audio.Play("click", 0.5f);
    ASSERT_GE(loud, 0);
    ASSERT_GE(half, 0);
    EXPECT_EQ(Mix_Volume(loud, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(half, -1), MIX_MAX_VOLUME / 2);
    _audio.SetMasterVolume(-1.0f);
    EXPECT_EQ(_audio.MasterVolume(), 0.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

}  // namespace
}  // namespace lh
