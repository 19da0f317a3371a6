// Shape overlaps, sphere overlap queries and rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace lh {

struct OverlapCase {
    const char* name;
    CollisionShape a;
    CollisionShape b;
    bool overlap;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlapTest, AgreesBothWaysRound) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
}

const Quaternion kYaw45 = EulerDegrees(Vector3(0, 45, 0));
const Quaternion kIdentity = IdentityRotation();

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlapTest,
    ::testing::Values(
        OverlapCase{"SpheresTouching", CollisionShape::Sphere({0, 0, 0}, 1),
                    CollisionShape::Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SpheresApart", CollisionShape::Sphere({0, 0, 0}, 1),
                    CollisionShape::Sphere({2.01f, 0, 0}, 1), false},
        // The corner region of a box: inside the bounds, outside the rounded reach.
        OverlapCase{"SphereNearBoxCorner", CollisionShape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                    CollisionShape::Sphere({1.6f, 1.6f, 0}, 0.8f), false},
        OverlapCase{"SphereOnBoxFace", CollisionShape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                    CollisionShape::Sphere({1.7f, 0.9f, 0}, 0.8f), true},
        // Turned 45°, the box's corner reaches out to 1.41 along X.
        OverlapCase{"TurnedBoxCornerReachesSphere", CollisionShape::Box({0, 0, 0}, kYaw45, {1, 1, 1}),
                    CollisionShape::Sphere({1.8f, 0, 0}, 0.5f), true},
        OverlapCase{"BoxesCrossingAtAnAngle", CollisionShape::Box({0, 0, 0}, kYaw45, {1, 1, 1}),
                    CollisionShape::Box({2.3f, 0, 0}, kIdentity, {1, 1, 1}), true},
        OverlapCase{"BoxesDiagonallyApart", CollisionShape::Box({0, 0, 0}, kYaw45, {0.5f, 1, 0.5f}),
                    CollisionShape::Box({1.1f, 0, 1.1f}, kYaw45, {0.5f, 1, 0.5f}), false},
        OverlapCase{"CapsuleLyingAcrossBoxTop", CollisionShape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                    CollisionShape::Capsule({-3, 1.2f, 0}, {3, 1.2f, 0}, 0.25f), true},
        OverlapCase{"CapsuleAboveBoxTop", CollisionShape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                    CollisionShape::Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.25f), false},
        OverlapCase{"CapsulesCrossing", CollisionShape::Capsule({0, 0, -2}, {0, 0, 2}, 0.3f),
                    CollisionShape::Capsule({-2, 0.5f, 0}, {2, 0.5f, 0}, 0.3f), true},
        OverlapCase{"CapsulesParallelApart", CollisionShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.3f),
                    CollisionShape::Capsule({0.7f, 0, 0}, {0.7f, 2, 0}, 0.3f), false},
        OverlapCase{"SphereAgainstCapsuleEnd", CollisionShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.3f),
                    CollisionShape::Sphere({0, 2.7f, 0}, 0.45f), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return p.param.name; });

class QueryTest : public ::testing::Test {
  protected:
    template <class T>
    T* Put(const std::string& name, const Vector3& at) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(at);
        return o->AddComponent<T>();
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->GameObject().Name());
        std::sort(out.begin(), out.end());
        return out;
    }
    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>();
};

TEST_F(QueryTest, ScaleAndRotationShapeTheWorldVolume) {
    auto* box = Put<BoxCollider>("Shelf", Vector3(0.0f));
    box->size = Vector3(1, 1, 1);
    box->GameObject().SetLocalScale(Vector3(4, 1, 1));
    box->GameObject().SetRotation(EulerDegrees(Vector3(0, 90, 0)));  // the long side now runs along Z
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0, 0, 1.8f), 0.1f)), std::vector<std::string>{"Shelf"});
    EXPECT_TRUE(physics.OverlapSphere(Vector3(1.8f, 0, 0), 0.1f).empty());

    auto* capsule = Put<CapsuleCollider>("Pole", Vector3(10, 0, 0));
    capsule->radius = 0.25f;
    capsule->height = 2.0f;
    capsule->direction = 0;  // lying along X
    capsule->GameObject().SetLocalScale(Vector3(2, 1, 1));
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(11.9f, 0, 0), 0.05f)), std::vector<std::string>{"Pole"});
    EXPECT_TRUE(physics.OverlapSphere(Vector3(10, 0.4f, 0), 0.05f).empty());
}

TEST_F(QueryTest, OverlapSphereSkipsTriggersUnlessAskedAndSeesMovesAtOnce) {
    Put<SphereCollider>("Solid", Vector3(0, 0, 0));
    Put<SphereCollider>("Zone", Vector3(0.5f, 0, 0))->isTrigger = true;
    Put<SphereCollider>("Far", Vector3(5, 0, 0));
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0.0f), 0.5f)), std::vector<std::string>{"Solid"});
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0.0f), 0.5f, true)),
              (std::vector<std::string>{"Solid", "Zone"}));
    world.FindPath("Far")->SetPosition(Vector3(0.8f, 0, 0));  // no frame in between
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0.0f), 0.5f)), (std::vector<std::string>{"Far", "Solid"}));
    world.FindPath("Far")->SetActive(false);
    EXPECT_EQ(Names(physics.OverlapSphere(Vector3(0.0f), 0.5f)), std::vector<std::string>{"Solid"});
}

TEST_F(QueryTest, RayStopsAtTheNearestSolidWithinReach) {
    Put<BoxCollider>("Near", Vector3(0, 0, 5));
    Put<SphereCollider>("Far", Vector3(0, 0, 10));
    Put<SphereCollider>("Zone", Vector3(0, 0, 2))->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3(0.0f), Vector3(0, 0, 2), 20.0f, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider->GameObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, Vector3(0, 0, 4.5f)), 0.0f, 1e-5f);

    ASSERT_TRUE(physics.Raycast(Vector3(0.0f), Vector3(0, 0, 1), 20.0f, hit, true));
    EXPECT_EQ(hit.collider->GameObject().Name(), "Zone");

    EXPECT_FALSE(physics.Raycast(Vector3(0.0f), Vector3(0, 0, 1), 4.0f, hit));
    EXPECT_FALSE(physics.Raycast(Vector3(0.0f), Vector3(0, 0, -1), 20.0f, hit));
    EXPECT_FALSE(physics.Raycast(Vector3(0, 0, 5), Vector3(0, 0, 1), 3.0f, hit));  // starts inside Near

    world.FindPath("Near")->SetActive(false);
    ASSERT_TRUE(physics.Raycast(Vector3(0.0f), Vector3(0, 0, 1), 20.0f, hit));
    EXPECT_EQ(hit.collider->GameObject().Name(), "Far");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(QueryTest, RayMeetsCapsuleOnItsSideAndOnItsCap) {
    auto* capsule = Put<CapsuleCollider>("Person", Vector3(0, 1, 0));
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3(-5, 1, 0), Vector3(1, 0, 0), 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.7f, 1e-4f);
    ASSERT_TRUE(physics.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), 10.0f, hit));
    EXPECT_NEAR(hit.distance, 3.1f, 1e-4f);  // top of the cap at 1.9 m
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 1, 0)), 0.0f, 1e-4f);
}

}  // namespace lh
