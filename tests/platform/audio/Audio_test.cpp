// Sound: one-shots that overlap, the default clip's life, the master volume, and the backend swap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/World.h"

namespace lh {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetMuted(true);
        source = world.CreateObject("Till")->AddComponent<AudioSource>();
        source->clips = {"coin", "bell"};
        source->clip = "hum";
        source->volume = 0.8f;
    }
    NullAudio& Recorder() { return *audio.Recorder(); }
    Log log;
    World world{log};
    Audio& audio = world.AddService<Audio>(world);
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OverlappingOneShotsAreAllRecordedWithTheMasterVolumeApplied) {
    audio.SetMasterVolume(0.5f);
    world.Step(0.25);
    source->PlayOneShot("coin");
    source->PlayOneShot(1);
    source->PlayOneShot("coin");
    const auto& plays = Recorder().Plays();
    ASSERT_EQ(plays.size(), 3U);
    EXPECT_EQ(plays[0].clip, "coin");
    EXPECT_EQ(plays[1].clip, "bell");
    for (const AudioPlay& p : plays) {
        EXPECT_FLOAT_EQ(p.volume, 0.4f);
        EXPECT_FLOAT_EQ(p.requestedVolume, 0.8f);
        EXPECT_DOUBLE_EQ(p.time, 0.25);
    }
    EXPECT_EQ(Recorder().PlayingCount(), 3);
    world.Step(1.0);  // one-second clips by default
    EXPECT_EQ(Recorder().PlayingCount(), 0);
}

TEST_F(AudioTest, MasterVolumeSurvivesABackendSwapAndVolumesStayInRange) {
    audio.SetMasterVolume(0.25f);
    audio.SetBackend(std::make_unique<NullAudio>());
    EXPECT_FLOAT_EQ(Recorder().MasterVolume(), 0.25f);
    source->volume = 3.0f;
    source->PlayOneShot("coin");
    audio.SetMasterVolume(-1.0f);
    source->PlayOneShot("coin");
    ASSERT_EQ(Recorder().Plays().size(), 2U);
    EXPECT_FLOAT_EQ(Recorder().Plays()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(Recorder().Plays()[1].volume, 0.0f);
}

TEST_F(AudioTest, DefaultClipPlaysForItsLengthAndStopsWhenAskedOrSwitchedOff) {
    Recorder().SetClipLength("hum", 2.0f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    world.Step(1.5);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(0.5);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    world.Step(10.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Recorder().Plays().back().loop);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->GameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Recorder().PlayingCount(), 0);
}

TEST_F(AudioTest, PlayRestartsTheDefaultClipInsteadOfLayeringIt) {
    source->loop = true;
    source->Play();
    source->Play();
    EXPECT_EQ(Recorder().Plays().size(), 2U);
    EXPECT_EQ(Recorder().PlayingCount(), 1);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheDefaultClipWhenTheSourceComesAlive) {
    world.BeginLoadBatch();
    auto* door = world.CreateObject("Door")->AddComponent<AudioSource>();
    door->clip = "creak";
    door->playOnAwake = true;
    world.EndLoadBatch();
    EXPECT_TRUE(door->IsPlaying());
    ASSERT_EQ(Recorder().Plays().size(), 1U);
    EXPECT_EQ(Recorder().Plays()[0].clip, "creak");
}

TEST_F(AudioTest, ScenesAndScriptsPickOneShotsByNameOrNumber) {
    Value result;
    std::string error;
    const Value byNumber[] = {Value(1)};
    const Value byName[] = {Value(std::string("drawer"))};
    EXPECT_TRUE(source->CallMethod("PlayOneShot", byNumber, result, error)) << error;
    EXPECT_TRUE(source->CallMethod("PlayOneShot", byName, result, error)) << error;
    ASSERT_EQ(Recorder().Plays().size(), 2U);
    EXPECT_EQ(Recorder().Plays()[0].clip, "bell");
    EXPECT_EQ(Recorder().Plays()[1].clip, "drawer");
}

TEST_F(AudioTest, ClipNumberOutsideTheListIsAnErrorLineAndPlaysNothing) {
    source->PlayOneShot(2);
    source->PlayOneShot(-1);
    source->PlayOneShot("");
    EXPECT_TRUE(Recorder().Plays().empty());
    EXPECT_TRUE(log.CapturedContains("AudioSource on Till: no clip 2 (it has 2)"));
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(AudioSourceWithoutServiceTest, SaysSoOnceAndPlaysNothing) {
    Log log;
    log.SetCapture(true);
    log.SetMuted(true);
    World world{log};
    auto* source = world.CreateObject("Radio")->AddComponent<AudioSource>();
    source->PlayOneShot("song");
    source->PlayOneShot("song");
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.CapturedContains("the world has no Audio service"));
}

}  // namespace lh
