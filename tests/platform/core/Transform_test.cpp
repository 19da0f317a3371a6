// World values of objects in a chain: kept between reads, and worked out again after any change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/World.h"

namespace lh {
namespace {

struct Chain {
    SceneObject* top;
    SceneObject* middle;
    SceneObject* leaf;
    SceneObject* other;  // a second parent to hand the middle to
};

Chain MakeChain(World& world) {
    Chain c{world.CreateObject("Top"), nullptr, nullptr, world.CreateObject("Other")};
    c.middle = world.CreateObject("Middle", c.top);
    c.leaf = world.CreateObject("Leaf", c.middle);
    c.top->SetLocalPosition({3, 1, -2});
    c.top->SetLocalEulerAngles({0, 30, 0});
    c.top->SetLocalScale({2, 2, 2});
    c.middle->SetLocalPosition({0, 1, 4});
    c.middle->SetLocalEulerAngles({10, 0, 5});
    c.leaf->SetLocalPosition({1, 0, 0});
    c.leaf->SetLocalEulerAngles({0, -45, 0});
    c.other->SetLocalPosition({-7, 0, 2});
    c.other->SetLocalEulerAngles({0, 180, 0});
    return c;
}

// The leaf's world values from its chain's local ones, the way they are defined.
Matrix4 ChainMatrix(const SceneObject& o) {
    return o.Parent() != nullptr ? ChainMatrix(*o.Parent()) * o.LocalMatrix() : o.LocalMatrix();
}
Quaternion ChainRotation(const SceneObject& o) {
    return o.Parent() != nullptr ? ChainRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}
Vector3 ChainScale(const SceneObject& o) {
    return o.Parent() != nullptr ? ChainScale(*o.Parent()) * o.LocalScale() : o.LocalScale();
}

// Every world value reads exactly what the chain gives now (bitwise: a kept value is the same sum).
void ExpectWorldValuesOf(const SceneObject& leaf, const std::string& change) {
    SCOPED_TRACE(change);
    const Matrix4 m = ChainMatrix(leaf);
    EXPECT_EQ(leaf.LocalToWorld(), m);
    EXPECT_EQ(leaf.Rotation(), ChainRotation(leaf));
    EXPECT_EQ(leaf.LossyScale(), ChainScale(leaf));
    EXPECT_EQ(leaf.Position(), Vector3(ChainMatrix(*leaf.Parent()) * Vector4(leaf.LocalPosition(), 1.0f)));
    const Vector3 point(0.5f, -1.0f, 2.0f);
    EXPECT_EQ(leaf.TransformPoint(point), Vector3(m * Vector4(point, 1.0f)));
    EXPECT_EQ(leaf.InverseTransformPoint(point), Vector3(glm::inverse(m) * Vector4(point, 1.0f)));
}

TEST(TransformTest, WorldValuesFollowEveryChangeAlongTheChain) {
    Log log;
    World world{log};
    const Chain c = MakeChain(world);
    const struct {
        const char* change;
        std::function<void(const Chain&)> apply;
    } changes[] = {
        {"the top moved",
         [](const Chain& k) {
             k.top->SetLocalPosition({4, 1, -2});
         }},
        {"the top turned",
         [](const Chain& k) {
             k.top->SetLocalEulerAngles({0, 75, 0});
         }},
        {"the top scaled",
         [](const Chain& k) {
             k.top->SetLocalScale({1, 3, 1});
         }},
        {"the middle placed in the world",
         [](const Chain& k) {
             k.middle->SetPosition({0, 0, 9});
         }},
        {"the middle turned in the world",
         [](const Chain& k) { k.middle->SetRotation(EulerDegrees(Vector3(0, 10, 0))); }},
        {"the middle placed and turned in one move",
         [](const Chain& k) {
             k.middle->SetPositionAndRotation({2, 0, 5}, EulerDegrees(Vector3(0, 40, 0)));
         }},
        {"the middle handed to another parent", [](const Chain& k) { k.middle->SetParent(k.other, false); }},
        {"the middle handed on keeping its pose", [](const Chain& k) { k.middle->SetParent(k.top); }},
        {"the leaf moved itself",
         [](const Chain& k) {
             k.leaf->SetLocalPosition({0, 2, 0});
         }},
        {"the leaf made a root", [](const Chain& k) { k.leaf->SetParent(nullptr); }},
    };
    for (const auto& step : changes) {
        // Read everything first, so each value is kept from before the change.
        ExpectWorldValuesOf(*c.leaf, std::string("before: ") + step.change);
        step.apply(c);
        if (c.leaf->Parent() == nullptr) {
            EXPECT_EQ(c.leaf->LocalToWorld(), c.leaf->LocalMatrix());
            EXPECT_EQ(c.leaf->Position(), c.leaf->LocalPosition());
            c.leaf->SetParent(c.middle, false);
        }
        ExpectWorldValuesOf(*c.leaf, step.change);
    }
    // Placing by world values goes through the parent's kept inverse and rotation.
    c.leaf->SetPosition({1, 2, 3});
    c.leaf->SetRotation(EulerDegrees(Vector3(0, 90, 0)));
    EXPECT_NEAR(glm::distance(c.leaf->Position(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(c.leaf->Forward(), Vector3(1, 0, 0)), 0.0f, 1e-5f);
    // Both at once land where placing then turning does; written over themselves they move nothing.
    const Vector3 local = c.leaf->LocalPosition();
    const Quaternion turn = c.leaf->LocalRotation();
    c.leaf->SetLocalPosition({0, 0, 0});
    c.leaf->SetLocalRotation(IdentityRotation());
    c.leaf->SetPositionAndRotation({1, 2, 3}, EulerDegrees(Vector3(0, 90, 0)));
    EXPECT_EQ(c.leaf->LocalPosition(), local);
    EXPECT_EQ(c.leaf->LocalRotation(), turn);
    const std::uint64_t stamp = c.leaf->TransformStamp();
    c.leaf->SetPositionAndRotation({1, 2, 3}, EulerDegrees(Vector3(0, 90, 0)));
    EXPECT_EQ(c.leaf->TransformStamp(), stamp);
}

}  // namespace
}  // namespace lh
