// Holding and dropping the right-hand weapon.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/MeleeEquipment.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {
namespace {

class EquipmentTest : public ::testing::Test {
  protected:
    EquipmentTest() {
        character = world.CreateObject("Player");
        character->SetPosition(Vector3(2, 0, 3));
        character->SetRotation(EulerDegrees(Vector3(0, 90, 0)));
        SceneObject* arm = world.CreateObject("Arm", character);
        arm->SetLocalPosition(Vector3(0.3f, 1.2f, 0));
        hand = world.CreateObject("RightHand", arm);
        hand->SetLocalPosition(Vector3(0, -0.2f, 0.1f));
        weapon = world.CreateObject("Mop");
        weapon->SetPosition(Vector3(-5, 0.5f, 0));
        weapon->SetLocalEulerAngles(Vector3(0, 0, 90));
        weapon->AddComponent<BoxCollider>()->size = Vector3(0.1f, 1.0f, 0.1f);
        body = weapon->AddComponent<Rigidbody>();
        equipment = character->AddComponent<MeleeEquipment>();  // finds the hand by name as it wakes
    }
    void Run(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60.0); ++k) world.Step(1.0 / 60);
    }

    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>();
    SceneObject* character = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* weapon = nullptr;
    Rigidbody* body = nullptr;
    MeleeEquipment* equipment = nullptr;
};

TEST_F(EquipmentTest, AttachedWeaponSitsInTheHandAndRidesAlong) {
    EXPECT_EQ(equipment->RightHand(), hand);
    ASSERT_TRUE(equipment->Attach(weapon));
    EXPECT_EQ(weapon->Parent(), hand);
    EXPECT_EQ(weapon->LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(weapon->LocalRotation(), IdentityRotation());
    EXPECT_EQ(equipment->HeldRight(), weapon);
    EXPECT_TRUE(body->isKinematic);
    Run(1.0);  // it does not fall out of the hand
    EXPECT_NEAR(glm::distance(weapon->Position(), hand->Position()), 0.0f, 1e-5f);
    character->SetPosition(Vector3(10, 0, 0));
    EXPECT_NEAR(glm::distance(weapon->Position(), hand->Position()), 0.0f, 1e-5f);
    EXPECT_FALSE(equipment->Attach(nullptr));
    EXPECT_FALSE(equipment->Attach(character));
    EXPECT_EQ(equipment->HeldRight(), weapon);
}

TEST_F(EquipmentTest, DroppedWeaponLeavesAtItsWorldPoseAndFalls) {
    ASSERT_TRUE(equipment->Attach(weapon));
    world.Step(1.0 / 60);
    const Vector3 at = weapon->Position();
    const Quaternion turned = weapon->Rotation();
    EXPECT_EQ(equipment->DropWeaponRight(), weapon);
    EXPECT_EQ(weapon->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(weapon->Position(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(weapon->Rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_EQ(equipment->HeldRight(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    Run(2.0);
    EXPECT_TRUE(body->IsResting());
    EXPECT_FLOAT_EQ(weapon->Position().x, at.x);
    EXPECT_FLOAT_EQ(weapon->Position().z, at.z);
    EXPECT_LT(weapon->Position().y, at.y);
    EXPECT_EQ(equipment->DropWeaponRight(), nullptr);  // nothing left to drop
}

TEST_F(EquipmentTest, DropButtonLetsGoAndANewModelIsPickedUpByInit) {
    auto* controller = character->AddComponent<ThirdPersonController>();
    ASSERT_TRUE(equipment->Attach(weapon));
    controller->TapInput(ControllerInput::Drop);
    world.Step(1.0 / 60);
    EXPECT_EQ(weapon->Parent(), nullptr);

    // A model swap: the old hand goes, a new one carrying a bat takes its place.
    world.DestroyImmediate(hand->Parent());
    SceneObject* newHand = world.CreateObject("RightHand", character);
    SceneObject* bat = world.CreateObject("Bat", newHand);
    equipment->Init();
    EXPECT_EQ(equipment->RightHand(), newHand);
    EXPECT_EQ(equipment->HeldRight(), bat);
}

}  // namespace
}  // namespace lh
