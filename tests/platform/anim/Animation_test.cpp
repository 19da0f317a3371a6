// Animation: parameters, state changes and timed cross-fades, and the 2D player's one-shot tracks.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/SpriteAnimationPlayer.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

namespace {
// Asks its animator for a fade from inside Update, as customer code does.
class FadeAsker : public Component {
    LH_COMPONENT(FadeAsker, Component)
  public:
    bool ask = false;
    void Update() override {
        if (std::exchange(ask, false)) GetComponent<Animator>()->CrossFadeInFixedTime("Walk", 0.3f);
    }
};
LH_DEFINE_COMPONENT(FadeAsker)
}  // namespace

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetMuted(true);
        world.BeginLoadBatch();
        body = world.CreateObject("Customer");
        animator = body->AddComponent<Animator>();
        animator->states = {"Idle", "Walk", "Sit", "Wave", "Nod"};
        animator->stateLayers = {0, 0, 0, 1, 1};
        world.EndLoadBatch();
        world.Step(0.1);  // starts the animator
    }
    void Run(int frames) {
        for (int k = 0; k < frames; ++k) world.Step(0.1);
    }
    Log log;
    World world{log};
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LayersStartInTheirFirstListedState) {
    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    EXPECT_EQ(animator->CurrentState(1), "Wave");
    EXPECT_EQ(animator->CurrentState(2), "");
}

TEST_F(AnimatorTest, CrossFadeCompletesAfterItsFixedTime) {
    ASSERT_TRUE(animator->CrossFadeInFixedTime("Walk", 0.5f));
    EXPECT_TRUE(animator->IsInTransition());
    Run(2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->NextState(), "Walk");
    EXPECT_NEAR(animator->FadeProgress(), 0.4f, 1e-5f);
    Run(2);
    EXPECT_TRUE(animator->IsInTransition());
    Run(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_EQ(animator->NextState(), "");
    EXPECT_EQ(animator->FadeProgress(), 0.0f);
    EXPECT_EQ(animator->CurrentState(1), "Wave");  // other layers untouched
}

TEST_F(AnimatorTest, FadeAskedForInAnEarlierUpdateCountsFromThatFrame) {
    // The asker updates before its animator, so the animator's Update sees the fade in the frame it
    // was asked for.
    SceneObject* boss = world.CreateObject("Boss");
    auto* asker = boss->AddComponent<FadeAsker>();
    auto* bossAnimator = boss->AddComponent<Animator>();
    world.Step(0.1);
    asker->ask = true;
    Run(1);
    EXPECT_EQ(bossAnimator->FadeProgress(), 0.0f);
    Run(2);
    EXPECT_TRUE(bossAnimator->IsInTransition());
    Run(1);
    EXPECT_EQ(bossAnimator->CurrentState(), "Walk");
}

TEST_F(AnimatorTest, SpeedScalesFadesAndPlayJumpsAtOnce) {
    animator->speed = 2.0f;
    animator->CrossFadeInFixedTime("Sit", 0.4f);
    Run(2);
    EXPECT_EQ(animator->CurrentState(), "Sit");
    animator->CrossFadeInFixedTime("Walk", 1.0f);
    EXPECT_TRUE(animator->Play("Idle"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->Play("Nod", 1));
    EXPECT_EQ(animator->CurrentState(1), "Nod");
}

TEST(AnimatorLayersTest, LayerNumberBeyondTheBoundGoesOnLayerZero) {
    Log log;
    log.SetCapture(true);
    log.SetMuted(true);
    World world{log};
    world.BeginLoadBatch();
    auto* animator = world.CreateObject("Boss")->AddComponent<Animator>();
    animator->states = {"Idle", "Roar"};
    animator->stateLayers = {0, 2'000'000'000};
    world.EndLoadBatch();
    EXPECT_TRUE(log.CapturedContains("state Roar has layer 2000000000 (layers go from 0 to 7)"));
    EXPECT_TRUE(animator->Play("Roar", 0));
}

TEST_F(AnimatorTest, UnknownStatesAndLayersAreErrorLinesAndChangeNothing) {
    EXPECT_FALSE(animator->Play("Dance"));
    EXPECT_FALSE(animator->Play("Walk", 1));  // on layer 0 only
    EXPECT_FALSE(animator->CrossFadeInFixedTime("Walk", 0.2f, 5));
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(log.ErrorCount(), 3);
    EXPECT_TRUE(log.CapturedContains("Animator on Customer: Play Dance: no such state on layer 0"));
}

TEST_F(AnimatorTest, ParametersReadAsSetAndTriggersStayUntilResetOrConsumed) {
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    animator->SetFloat("Speed", 1.5f);
    animator->SetBool("Seated", true);
    animator->SetInteger("Mood", 3);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("Seated"));
    EXPECT_EQ(animator->GetInteger("Mood"), 3);
    animator->SetTrigger("Pay");
    Run(3);
    EXPECT_TRUE(animator->IsTriggerSet("Pay"));
    EXPECT_TRUE(animator->ConsumeTrigger("Pay"));
    EXPECT_FALSE(animator->ConsumeTrigger("Pay"));
    animator->SetTrigger("Leave");
    animator->ResetTrigger("Leave");
    EXPECT_FALSE(animator->IsTriggerSet("Leave"));
    animator->SetTrigger("Leave");
    EXPECT_TRUE(animator->IsTriggerSet("Leave"));
    // Each kind has names of its own, however many are set.
    animator->SetBool("Speed", false);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(animator->IsTriggerSet("Seated"));
    EXPECT_EQ(animator->GetInteger("Seated"), 0);
    for (int k = 0; k < 40; ++k) animator->SetInteger("Step" + std::to_string(k), k);
    EXPECT_EQ(animator->GetInteger("Step39"), 39);
    EXPECT_TRUE(animator->GetBool("Seated"));
    EXPECT_EQ(animator->GetInteger("Mood"), 3);
}

TEST_F(AnimatorTest, AFloatSetAtItsPlaceIsTheNamedOneHoweverManyComeAfter) {
    animator->SetBool("Seated", true);
    const int speed = animator->FloatPlace("Speed");
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);  // made at zero, as if never set
    EXPECT_EQ(animator->FloatPlace("Speed"), speed);
    animator->SetFloatAt(speed, 2.0f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.0f);
    for (int k = 0; k < 40; ++k) animator->SetFloat("Blend" + std::to_string(k), static_cast<float>(k));
    animator->SetFloatAt(speed, 3.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 3.5f);
    EXPECT_EQ(animator->GetFloat("Blend0"), 0.0f);
    EXPECT_EQ(animator->GetFloat("Blend39"), 39.0f);
    EXPECT_TRUE(animator->GetBool("Seated"));
    // A place it never gave for a float changes nothing and says so.
    const int seated = 0;  // the bool, set first
    for (int bad : {-1, seated, 1000}) {
        log.ClearCaptured();
        animator->SetFloatAt(bad, 9.0f);
        EXPECT_TRUE(log.CapturedContains("no float parameter at place " + std::to_string(bad))) << bad;
    }
    EXPECT_TRUE(animator->GetBool("Seated"));
    EXPECT_EQ(animator->GetFloat("Speed"), 3.5f);
}

TEST_F(AnimatorTest, ScriptsCallPlayWithOrWithoutALayer) {
    Value result;
    std::string error;
    const Value one[] = {Value(std::string("Sit"))};
    const Value two[] = {Value(std::string("Nod")), Value(1)};
    EXPECT_TRUE(animator->CallMethod("Play", one, result, error)) << error;
    EXPECT_TRUE(animator->CallMethod("Play", two, result, error)) << error;
    EXPECT_TRUE(animator->CallMethod("CurrentState", {}, result, error)) << error;
    EXPECT_EQ(ToText(result), "Sit");
    EXPECT_EQ(animator->CurrentState(1), "Nod");
    const Value avatar[] = {Value(std::string("Girl"))};
    EXPECT_TRUE(animator->CallMethod("SetAvatar", avatar, result, error)) << error;
    EXPECT_EQ(animator->avatar, "Girl");
}

TEST(AnimatorWithoutStatesTest, AcceptsAnyStateName) {
    Log log;
    World world{log};
    auto* animator = world.CreateObject("Door")->AddComponent<Animator>();
    EXPECT_EQ(animator->CurrentState(), "");
    EXPECT_TRUE(animator->Play("Open"));
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_EQ(log.ErrorCount(), 0);
}

class SpriteAnimationPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetMuted(true);
        world.BeginLoadBatch();
        player = world.CreateObject("Fighter")->AddComponent<SpriteAnimationPlayer>();
        player->animationNames = {"punch", "kick", "blink"};
        player->animationLengths = {0.5f, 0.8f, 0.2f};
        world.EndLoadBatch();
    }
    void Run(int frames) {
        for (int k = 0; k < frames; ++k) world.Step(0.1);
    }
    Log log;
    World world{log};
    SpriteAnimationPlayer* player = nullptr;
};

TEST_F(SpriteAnimationPlayerTest, PlaysOnceForItsLengthAndKeepsItsName) {
    EXPECT_FLOAT_EQ(player->PlayOnce(0, "punch"), 0.5f);
    EXPECT_FLOAT_EQ(player->PlayOnce(1, "blink"), 0.2f);
    Run(2);
    EXPECT_TRUE(player->IsPlaying(0));
    EXPECT_FALSE(player->IsPlaying(1));
    Run(3);
    EXPECT_FALSE(player->IsPlaying(0));
    EXPECT_EQ(player->Current(0), "punch");
    player->PlayOnce(0, "kick");  // replaces what played on the track
    EXPECT_TRUE(player->IsPlaying(0));
    EXPECT_EQ(player->Current(0), "kick");
    player->Stop(0);
    EXPECT_EQ(player->Current(0), "");
}

TEST_F(SpriteAnimationPlayerTest, UnknownAnimationOrTrackReturnsZeroWithAnErrorLine) {
    player->PlayOnce(0, "punch");
    EXPECT_EQ(player->PlayOnce(0, "uppercut"), 0.0f);
    EXPECT_EQ(player->PlayOnce(-1, "kick"), 0.0f);
    // A huge track number must not grow the track list to it.
    EXPECT_EQ(player->PlayOnce(2'000'000'000, "kick"), 0.0f);
    EXPECT_EQ(player->PlayOnce(SpriteAnimationPlayer::kMaxTracks, "kick"), 0.0f);
    EXPECT_FLOAT_EQ(player->PlayOnce(SpriteAnimationPlayer::kMaxTracks - 1, "kick"), 0.8f);
    EXPECT_EQ(player->Current(0), "punch");
    EXPECT_EQ(player->Current(7), "");
    EXPECT_FALSE(player->IsPlaying(7));
    EXPECT_FALSE(player->IsPlaying(2'000'000'000));
    EXPECT_TRUE(log.CapturedContains("SpriteAnimationPlayer on Fighter: no animation uppercut"));
    EXPECT_TRUE(log.CapturedContains("track 2000000000 for kick; tracks go from 0 to 15"));
    EXPECT_EQ(log.ErrorCount(), 4);
}

TEST(SpriteAnimationPlayerListsTest, MismatchedListsAreReportedWhenItWakes) {
    Log log;
    log.SetCapture(true);
    log.SetMuted(true);
    World world{log};
    world.BeginLoadBatch();
    auto* player = world.CreateObject("Mascot")->AddComponent<SpriteAnimationPlayer>();
    player->animationNames = {"wave", "jump"};
    player->animationLengths = {1.0f};
    world.EndLoadBatch();
    EXPECT_TRUE(
        log.CapturedContains("SpriteAnimationPlayer on Mascot: 2 animationNames but 1 animationLengths"));
    EXPECT_EQ(player->PlayOnce(0, "jump"), 0.0f);
    EXPECT_EQ(player->PlayOnce(0, "wave"), 1.0f);
}

}  // namespace lh
