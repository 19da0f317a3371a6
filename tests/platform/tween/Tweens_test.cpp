// Tweens: arrival times, easing ends, paths through their waypoints, completion and object lifetimes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Tweens.h"

namespace lh {

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Starts a tween from inside its Update, the way game code does.
class TweenStarter : public Component {
    LH_COMPONENT(TweenStarter, Component)
  public:
    std::function<void(TweenStarter&)> onUpdate;
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)(*this);
    }
};
LH_DEFINE_COMPONENT(TweenStarter)

}  // namespace

class TweensTest : public ::testing::Test {
  protected:
    void Run(int frames, double step = 0.1) {
        for (int k = 0; k < frames; ++k) world.Step(step);
    }
    Log log;
    World world{log};
    Tweens& tweens = world.AddService<Tweens>();
    SceneObject* box = world.CreateObject("Box");
};

TEST_F(TweensTest, MoveReachesItsTargetExactlyWhenItsTimeIsUp) {
    const TweenId id = tweens.MoveTo(box, {10, 0, 0}, 1.0f);
    ASSERT_NE(id, 0U);
    Run(5);
    ExpectNear(box->Position(), {5, 0, 0});
    Run(4);
    EXPECT_LT(box->Position().x, 10.0f);
    EXPECT_TRUE(tweens.IsTweening(box));
    Run(1);
    EXPECT_EQ(box->Position(), Vector3(10, 0, 0));
    EXPECT_FALSE(tweens.IsTweening(box));
    EXPECT_FALSE(tweens.IsRunning(id));
}

TEST_F(TweensTest, TweenStartedInAnUpdateCountsFromThatFrame) {
    auto* starter = box->AddComponent<TweenStarter>();
    int completions = 0;
    double completedAt = -1.0;
    starter->onUpdate = [&](TweenStarter& self) {
        const TweenId id = tweens.MoveTo(&self.GameObject(), {0, 4, 0}, 0.5f);
        tweens.OnComplete(id, [&] {
            ++completions;
            completedAt = world.GetTime().time;
        });
    };
    Run(1);
    const double startedAt = world.GetTime().time;
    EXPECT_EQ(box->Position(), Vector3(0, 0, 0));
    Run(10);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt - startedAt, 0.5, 1e-6);
}

TEST_F(TweensTest, SeventySecondTweenKeepsTimeBeyondSixteenBitMilliseconds) {
    tweens.MoveTo(box, {70, 0, 0}, 70.0f);
    Run(350);
    ExpectNear(box->Position(), {35, 0, 0}, 1e-3f);
    Run(349);
    EXPECT_TRUE(tweens.IsTweening(box));
    Run(1);
    EXPECT_EQ(box->Position(), Vector3(70, 0, 0));
    EXPECT_FALSE(tweens.IsTweening(box));
}

TEST_F(TweensTest, LocalMoveAndScaleWorkInTheParentsSpace) {
    SceneObject* parent = world.CreateObject("Parent");
    parent->SetLocalPosition({100, 0, 0});
    box->SetParent(parent, false);
    tweens.MoveLocalTo(box, {0, 0, 2}, 0.5f, Ease::OutQuad);
    tweens.ScaleTo(box, {2, 2, 2}, 0.5f, Ease::OutBack);
    Run(5);
    EXPECT_EQ(box->LocalPosition(), Vector3(0, 0, 2));
    ExpectNear(box->Position(), {100, 0, 2});
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweensTest, PausedGameHoldsTweensUnlessTheyCountRealTime) {
    SceneObject* other = world.CreateObject("Other");
    tweens.MoveTo(box, {1, 0, 0}, 1.0f);
    tweens.SetUnscaled(tweens.MoveTo(other, {1, 0, 0}, 1.0f), true);
    world.GetTime().timeScale = 0.0f;
    Run(10);
    EXPECT_EQ(box->Position(), Vector3(0, 0, 0));
    EXPECT_EQ(other->Position(), Vector3(1, 0, 0));
}

TEST_F(TweensTest, CompletionRunsOnceEvenWhenItStartsTheNextTween) {
    int completions = 0;
    const TweenId first = tweens.MoveTo(box, {1, 0, 0}, 0.2f);
    tweens.OnComplete(first, [&] {
        ++completions;
        tweens.MoveTo(box, {1, 1, 0}, 0.2f);
    });
    Run(2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweens.IsTweening(box));
    Run(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box->Position(), Vector3(1, 1, 0));
    EXPECT_FALSE(tweens.OnComplete(first, [] {}));
}

TEST_F(TweensTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    SceneObject* other = world.CreateObject("Other");
    int completions = 0;
    const TweenId a = tweens.MoveTo(box, {10, 0, 0}, 1.0f);
    const TweenId b = tweens.MoveTo(other, {10, 0, 0}, 1.0f);
    tweens.OnComplete(a, [&] { ++completions; });
    tweens.OnComplete(b, [&] { ++completions; });
    Run(3);
    EXPECT_TRUE(tweens.Kill(a));
    EXPECT_TRUE(tweens.Kill(b, true));
    EXPECT_FALSE(tweens.Kill(a));
    Run(10);
    ExpectNear(box->Position(), {3, 0, 0});
    EXPECT_EQ(other->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, KillAllStopsEveryTweenOnTheObjectOnly) {
    SceneObject* other = world.CreateObject("Other");
    tweens.MoveTo(box, {1, 0, 0}, 1.0f);
    tweens.ScaleTo(box, {2, 2, 2}, 1.0f);
    tweens.MoveTo(other, {1, 0, 0}, 1.0f);
    EXPECT_EQ(tweens.KillAll(box), 2);
    EXPECT_FALSE(tweens.IsTweening(box));
    EXPECT_TRUE(tweens.IsTweening(other));
    EXPECT_EQ(tweens.Count(), 1);
}

TEST_F(TweensTest, DestroyedObjectDropsItsTweenWithoutCompleting) {
    bool completed = false;
    tweens.OnComplete(tweens.MoveTo(box, {1, 0, 0}, 0.5f), [&] { completed = true; });
    Run(2);
    world.Destroy(box);
    Run(10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweensTest, TweenOnMissingOrDestroyedObjectIsRefusedQuietly) {
    world.Destroy(box);  // the object reads as gone at once, though its memory lasts the frame
    const Vector3 waypoints[] = {{1, 0, 0}};
    EXPECT_EQ(tweens.MoveTo(box, {1, 0, 0}, 1.0f), 0U);
    EXPECT_EQ(tweens.MoveLocalTo(nullptr, {1, 0, 0}, 1.0f), 0U);
    EXPECT_EQ(tweens.MovePath(box, waypoints, 1.0f), 0U);
    EXPECT_EQ(tweens.ScaleTo(box, {1, 1, 1}, 1.0f), 0U);
    EXPECT_FALSE(tweens.OnComplete(0, [] {}));
    EXPECT_FALSE(tweens.Kill(0));
    EXPECT_FALSE(tweens.IsTweening(nullptr));
    Run(2);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
    }
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

TEST(CatmullRomPathTest, PassesThroughEveryPointWithTenPiecesPerStretch) {
    const std::vector<Vector3> points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 2, 4}};
    const CatmullRomPath path(points, 10);
    ASSERT_EQ(path.Samples().size(), 31U);
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(path.Samples()[k * 10], points[k]);
    EXPECT_EQ(path.Evaluate(0.0f), points.front());
    EXPECT_EQ(path.Evaluate(1.0f), points.back());
    // The curve bows outwards, so it is longer than the straight legs.
    EXPECT_GT(path.Length(), 4.0f + 4.0f + glm::distance(points[2], points[3]));
}

TEST_F(TweensTest, PathMoveGoesThroughEveryWaypointAndEndsOnTheLast) {
    box->SetPosition({0, 0, 0});
    const std::vector<Vector3> waypoints = {{3, 0, 0}, {3, 0, 3}, {0, 0, 3}};
    const TweenId id = tweens.MovePath(box, waypoints, 3.0f, Ease::InOutSine);
    ASSERT_NE(id, 0U);
    std::vector<float> closest(waypoints.size(), 1e9f);
    for (int frame = 0; frame < 3000 && tweens.IsRunning(id); ++frame) {
        world.Step(0.001);
        for (std::size_t k = 0; k < waypoints.size(); ++k)
            closest[k] = std::min(closest[k], glm::distance(box->Position(), waypoints[k]));
    }
    for (float d : closest) EXPECT_LT(d, 0.02f);
    EXPECT_EQ(box->Position(), waypoints.back());
}

TEST_F(TweensTest, PathWithoutWaypointsHoldsStillAndStillCompletes) {
    box->SetPosition({1, 2, 3});
    bool completed = false;
    tweens.OnComplete(tweens.MovePath(box, {}, 0.3f), [&] { completed = true; });
    Run(3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(box->Position(), Vector3(1, 2, 3));
}

}  // namespace lh
