// The effects and sound service: each named sound plays its own clip, and the two effects are made
// once and reused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/state/VfxManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/World.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

class EffectsTest : public GameTest {
  protected:
    void SetUp() override {
        // The sounds are checked through this service's recorder, which lists what was played, so
        // no test has to listen to real output.
        audio = &world->AddService<Audio>(*world);
        world->BeginLoadBatch();
        SceneObject* holder = world->CreateObject("Effects");
        vfx = holder->AddComponent<VfxManager>();
        vfx->_sfxSource = holder->AddComponent<AudioSource>();
        // Each clip is named after its index, so a recorded name tells directly which slot a
        // method used.
        for (int k = 0; k < 10; ++k) vfx->_clips.push_back("clip" + std::to_string(k));
        vfx->_taskComplete_SFX = "task";
        SceneObject* templates = world->CreateObject("Templates");
        // The two templates sit under an inactive parent and not at the root, so they aren't seen
        // as effects themselves and Copies doesn't count them.
        templates->SetActive(false);
        vfx->TaskComplete_VFX = world->CreateObject("Burst", templates);
        vfx->Healing_VFX = world->CreateObject("Glow", templates);
        player = world->CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({3, 0, 4});
        world->EndLoadBatch();
        world->Step(1.0 / 60);
    }
    // Empties the recorder as it reads, so a call returns just the plays since the previous one.
    // It can still be const because it changes the recorder, not the fixture.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (const AudioPlay& p : audio->Recorder()->Plays()) clips.push_back(p.clip);
        audio->Recorder()->ClearPlays();
        return clips;
    }
    // Looks in the two places where an effect may end up, the root and directly under the player,
    // so a second copy is noticed wherever it was put.
    int Copies(const char* name) const {
        int n = 0;
        for (SceneObject* root : world->Roots()) n += root->Name() == name ? 1 : 0;
        if (SceneObject* p = world->FindPath("Player")) {
            for (SceneObject* c : p->Children()) n += c->Name() == name ? 1 : 0;
        }
        return n;
    }

    Audio* audio = nullptr;
    VfxManager* vfx = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(EffectsTest, EachNamedSoundPlaysItsClipAndSoundsMayOverlap) {
    // By name, as delayed calls, buttons and scripts reach them.
    const std::pair<const char*, const char*> cases[] = {
        {"PlaySfx", "clip0"},
        {"PlayWiningEffect", "clip1"},
        {"PlaySFXofCorrect", "clip2"},
        {"PlaySFXofWrong", "clip3"},
        {"EatingSFX", "clip5"},
        {"CashAddedSFX", "clip6"},
        {"PlayTournmentStartSound", "clip7"},
        {"PlayVoiceEffect", "clip8"},
        {"PlayStartVoiceEffect", "clip9"},
    };
    for (const auto& [method, clip] : cases) {
        Value result;
        std::string error;
        ASSERT_TRUE(vfx->CallMethod(method, {}, result, error)) << error;
        // Comparing the whole list also catches a method that plays its own clip and another one
        // besides.
        EXPECT_EQ(Played(), std::vector<std::string>{clip}) << method;
    }
    // 70 frames are about 1.17 seconds. Without this wait the sounds from the table could still be
    // playing and raise the count of 2 expected below.
    for (int k = 0; k < 70; ++k) world->Step(1.0 / 60);  // every clip above has ended
    vfx->PlayWiningEffect();
    vfx->CashAddedSFX();
    EXPECT_EQ(audio->Recorder()->PlayingCount(), 2) << "the cash sound plays over the win";
}

TEST_F(EffectsTest, ShortClipListIsAnErrorLineNotACrash) {
    // Leaves clip0 to clip5, so the tournament sound, which uses index 7, points past the end.
    vfx->_clips.resize(6);
    vfx->PlayTournmentStartSound();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(log.CapturedContains("has no clip 7"));
}

TEST_F(EffectsTest, TaskCompleteBurstIsOneObjectThatJumpsAndStartsOver) {
    vfx->ShowVfxTaskComplete({1, 0, 1});
    SceneObject* first =
        vfx->GetType().FindField("_spawnedTaskComplete") != nullptr ? world->FindPath("Burst") : nullptr;
    ASSERT_NE(first, nullptr);
    vfx->ShowVfxTaskComplete({5, 0, 2});
    // The same address after the second call shows that the burst was moved from (1, 0, 1) to (5,
    // 0, 2), not made anew.
    EXPECT_EQ(world->FindPath("Burst"), first);
    EXPECT_EQ(Copies("Burst"), 1);
    EXPECT_EQ(first->Position(), Vector3(5, 0, 2));
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(Played(), (std::vector<std::string>{"task", "task"}));
}

TEST_F(EffectsTest, HealingGlowIsOneObjectSeatedOnThePlayer) {
    vfx->HideHealingFXonPlayer();  // before it was ever shown: harmless
    vfx->ShowHealingFXonPlayer();
    vfx->ShowHealingFXonPlayer();
    EXPECT_EQ(Copies("Glow"), 1);
    // Must stop the test if it fails, since the next line takes child 0.
    ASSERT_EQ(player->ChildCount(), 1);
    SceneObject* glow = player->Child(0);
    // 15 frames are 0.25 seconds, just past the delay.
    for (int k = 0; k < 15; ++k) world->Step(1.0 / 60);  // the seat-down waits 0.2 s
    EXPECT_EQ(glow->LocalPosition(), Vector3(0.0f));
    player->SetPosition({8, 0, 8});
    // The glow isn't moved by the test; it follows because it is the player's child at local zero,
    // so its world position equals the player's.
    EXPECT_EQ(glow->Position(), Vector3(8, 0, 8));
    vfx->HideHealingFXonPlayer();
    EXPECT_FALSE(glow->ActiveSelf());
}

TEST_F(EffectsTest, SecondServiceRemovesItselfAndTheFirstStays) {
    world->BeginLoadBatch();
    auto* second = world->CreateObject("Effects2")->AddComponent<VfxManager>();
    Ref<VfxManager> secondRef(second);
    world->EndLoadBatch();
    // Checked with no step after the batch, so the newcomer must already be gone when the batch
    // closes. Here the older one wins, the reverse of the cash ledger.
    EXPECT_EQ(VfxManager::i.Get(), vfx);
    EXPECT_FALSE(secondRef);
}

}  // namespace
}  // namespace lh
