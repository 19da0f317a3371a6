// The object pool: fresh and reused copies, their pose, strangers refused, destroyed copies skipped.
#include <gtest/gtest.h>

#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

namespace {
// Notes where its object stood each time it came alive.
class PoseProbe : public Component {
    LH_COMPONENT(PoseProbe, Component)
  public:
    std::vector<Vector3> enabledAt;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { enabledAt.push_back(GameObject().Position()); }
};
LH_DEFINE_COMPONENT(PoseProbe)
}  // namespace

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetMuted(true);
        original = world.CreateObject("Coin");
        original->AddComponent<PoseProbe>();
        original->SetLocalPosition({1, 2, 3});
        original->SetLocalEulerAngles({0, 90, 0});
        original->SetLocalScale({2, 2, 2});
        original->SetActive(false);  // templates wait hidden in the scene
        shelf = world.CreateObject("Shelf");
        shelf->SetPosition({10, 0, 0});
    }
    Log log;
    World world{log};
    ObjectPool& pool = world.AddService<ObjectPool>();
    SceneObject* original = nullptr;
    SceneObject* shelf = nullptr;
};

TEST_F(ObjectPoolTest, GivenBackCopyIsReusedUnderTheNewParentWithTheTemplatesLocalPose) {
    SceneObject* first = pool.Take(original, shelf);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Parent(), shelf);
    EXPECT_EQ(first->LocalPosition(), original->LocalPosition());

    first->SetLocalPosition({9, 9, 9});
    first->SetLocalScale({5, 5, 5});
    EXPECT_TRUE(pool.Give(first));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool.FreeCount(original), 1);

    SceneObject* other = world.CreateObject("Other");
    SceneObject* again = pool.Take(original, other);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.FreeCount(original), 0);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), other);
    EXPECT_EQ(again->LocalPosition(), original->LocalPosition());
    EXPECT_EQ(again->LocalRotation(), original->LocalRotation());
    EXPECT_EQ(again->LocalScale(), original->LocalScale());
    auto* probe = again->GetComponent<PoseProbe>();
    EXPECT_EQ(probe->awakes, 1);
    ASSERT_EQ(probe->enabledAt.size(), 2U);
    EXPECT_EQ(probe->enabledAt[1], original->LocalPosition());  // placed before it came alive
}

TEST_F(ObjectPoolTest, TakeAtAPositionPlacesFreshAndReusedCopiesBeforeTheyWake) {
    SceneObject* fresh = pool.Take(original, {4, 0, 4}, IdentityRotation(), shelf);
    EXPECT_EQ(fresh->GetComponent<PoseProbe>()->enabledAt.back(), Vector3(4, 0, 4));
    pool.Give(fresh);
    SceneObject* reused = pool.Take(original, {-4, 0, 0}, IdentityRotation());
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(reused->Parent(), nullptr);
    EXPECT_EQ(reused->GetComponent<PoseProbe>()->enabledAt.back(), Vector3(-4, 0, 0));
    EXPECT_EQ(reused->LocalScale(), original->LocalScale());
}

TEST_F(ObjectPoolTest, ObjectThePoolDidNotMakeIsRefusedAndLeftAlone) {
    SceneObject* stranger = world.CreateObject("Stranger", shelf);
    EXPECT_FALSE(pool.Give(stranger));
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), shelf);
    EXPECT_TRUE(log.CapturedContains("Shelf/Stranger was not made by the pool"));
    EXPECT_FALSE(pool.Give(original));
    EXPECT_EQ(pool.FreeCount(original), 0);
    // A child of a pooled copy is not itself pooled.
    SceneObject* copy = pool.Take(original, nullptr);
    EXPECT_FALSE(pool.Give(world.CreateObject("Part", copy)));
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreSkippedAndDoubleGivesKeepOneEntry) {
    SceneObject* a = pool.Take(original, shelf);
    SceneObject* b = pool.Take(original, nullptr);
    pool.Give(b);
    pool.Give(a);
    EXPECT_TRUE(pool.Give(a));
    EXPECT_EQ(pool.FreeCount(original), 2);
    world.Destroy(shelf);  // takes `a` with it
    world.Step(0.1);
    EXPECT_EQ(pool.FreeCount(original), 1);
    EXPECT_EQ(pool.Take(original, nullptr), b);
    SceneObject* c = pool.Take(original, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_NE(c, b);
    EXPECT_FALSE(pool.Give(nullptr));
}

TEST_F(ObjectPoolTest, MissingTemplateGivesNothing) {
    EXPECT_EQ(pool.Take(nullptr, shelf), nullptr);
    world.Destroy(original);
    EXPECT_EQ(pool.Take(original, {0, 0, 0}, IdentityRotation()), nullptr);
}

}  // namespace lh
