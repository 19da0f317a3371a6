// Posing from the animators: what a customer's and the player's animators say is what their models show,
// the door swings with its animator, and the joints turn the way a body bends.
#include "frontend/desktop/ModelPose.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/chores/PlayerAction.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

class ModelPoseGameplay : public GameplaySession {};

TEST_F(ModelPoseGameplay, ACustomersAnimatorChoosesItsMotion) {
    SceneObject* templ = At("CustomerTemplates/CustomerA");
    ASSERT_NE(templ, nullptr);
    SceneObject* customer = GetWorld().Instantiate(*templ);
    customer->SetActive(true);
    auto* animator = customer->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const SceneObject& body = *customer->Child(0);

    struct Case {
        const char* what;
        bool chair, sneak, fall, waiting;
        float step;  // m the customer moves between the two frames
        Motion expected;
    };
    const Case cases[] = {
        {"standing", false, false, false, false, 0.0f, Motion::Stand},
        {"walking in", false, false, false, false, 0.03f, Motion::Walk},
        {"seated at the desk", true, false, false, false, 0.0f, Motion::Sit},
        {"waiting to pay", false, false, false, true, 0.0f, Motion::WaitToPay},
        {"running off", false, true, false, false, 0.08f, Motion::Flee},
        {"knocked down while running", false, true, true, false, 0.0f, Motion::KnockedDown},
    };
    double clock = 0.0;
    for (const Case& c : cases) {
        ModelPoser poser;
        animator->SetBool("Chair", c.chair);
        animator->SetBool("Sneak", c.sneak);
        animator->SetBool("Fall", c.fall);
        animator->SetBool("WaitToPay", c.waiting);
        for (int frame = 0; frame < 30; ++frame) {
            customer->SetPosition(customer->Position() + Vector3(0.0f, 0.0f, c.step));
            clock += 1.0 / 60.0;
            poser.Update(body, Build::Body, clock);
        }
        EXPECT_EQ(poser.Update(body, Build::Body, clock).motion, c.expected) << c.what;
    }
}

TEST_F(ModelPoseGameplay, TheDoorSwingsOpenAndShutWithItsAnimator) {
    SceneObject* door = At("Door");
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const SceneObject& panel = *door->Child(0);
    ModelPoser poser;
    double clock = 0.0;
    auto run = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0)
            poser.Update(panel, Build::Door, clock += 1.0 / 60.0);
        return poser.Update(panel, Build::Door, clock);
    };
    animator->SetBool("Open", true);
    const float early = run(0.1).doorOpen;
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(early, 0.9f);  // it swings, rather than jumping open
    EXPECT_GT(run(1.5).doorOpen, 0.98f);
    EXPECT_EQ(poser.Update(panel, Build::Door, clock).motion, Motion::Door);
    animator->SetBool("Open", false);
    EXPECT_LT(run(1.5).doorOpen, 0.02f);
}

// The player's chores reach its pose through its animator: spraying only while the extinguisher is in
// the hands and the spray held, and mopping.
TEST_F(ModelPoseGameplay, ThePlayersChoresShowInItsPose) {
    SceneObject* player = At("Player");
    ASSERT_NE(player, nullptr);
    auto* chores = player->GetComponent<PlayerAction>();
    auto* controller = player->GetComponent<ThirdPersonController>();
    const SceneObject* model = At("Player/Models/Alex");
    ASSERT_NE(chores, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(model, nullptr);
    ModelPoser poser;
    double clock = 0.0;
    auto motion = [&] {
        _session->Step();
        return poser.Update(*model, Build::Body, clock += 1.0 / 60.0).motion;
    };
    EXPECT_EQ(motion(), Motion::Stand);
    controller->SetInput(ControllerInput::Spray, true);
    EXPECT_EQ(motion(), Motion::Stand) << "nothing to spray with";
    chores->_isholdingObject = true;
    EXPECT_EQ(motion(), Motion::Spray);
    controller->SetInput(ControllerInput::Spray, false);
    EXPECT_EQ(motion(), Motion::Stand);
    controller->SetInput(ControllerInput::Spray, true);
    EXPECT_EQ(motion(), Motion::Spray);
    chores->DropObject();
    EXPECT_EQ(motion(), Motion::Stand) << "dropped while spraying";

    chores->SetCleacingAnimation();
    EXPECT_EQ(motion(), Motion::Clean);
}

TEST(ModelPose, JointsBendTheWayABodyDoes) {
    PoseState pose;
    // Seated: a leg hanging down (its foot below the hip) swings its foot forward (+z), up to the hip.
    pose.motion = Motion::Sit;
    const glm::vec3 foot = Apply(ModelPoser::JointTurn(Joint::LegLeft, pose), {0.0f, -0.9f, 0.0f});
    EXPECT_NEAR(foot.y, 0.0f, 1e-3f);
    EXPECT_GT(foot.z, 0.8f);
    EXPECT_LT(Apply(ModelPoser::BodyOffset(pose), glm::vec3(0.0f)).y, -0.3f);  // down onto the seat

    // Walking: the left arm swings the way the right leg does, against the left leg.
    pose.motion = Motion::Walk;
    pose.cycle = 1.2f;
    const auto forward = [&](Joint j) {
        return Apply(ModelPoser::JointTurn(j, pose), {0.0f, -0.6f, 0.0f}).z;
    };
    EXPECT_GT(forward(Joint::ArmLeft) * forward(Joint::LegRight), 0.0f);
    EXPECT_LT(forward(Joint::ArmLeft) * forward(Joint::LegLeft), 0.0f);

    // Knocked down: the head, 1.7 m up when standing, ends near the floor.
    pose.motion = Motion::KnockedDown;
    EXPECT_LT(Apply(ModelPoser::BodyOffset(pose), {0.0f, 1.7f, 0.0f}).y, 0.4f);

    // The door leaves open in opposite turns; the wheels turn about their axle only.
    pose.motion = Motion::Door;
    pose.doorOpen = 1.0f;
    const glm::vec3 left = Apply(ModelPoser::JointTurn(Joint::LeafLeft, pose), {1.0f, 0.0f, 0.0f});
    const glm::vec3 right = Apply(ModelPoser::JointTurn(Joint::LeafRight, pose), {-1.0f, 0.0f, 0.0f});
    EXPECT_GT(left.z, 0.5f);  // both into the room (+z)
    EXPECT_GT(right.z, 0.5f);
    pose.wheelTurn = 2.0f;
    EXPECT_NEAR(glm::distance(Apply(ModelPoser::JointTurn(Joint::WheelLeft, pose), {1.0f, 0.0f, 0.0f}),
                              glm::vec3(1.0f, 0.0f, 0.0f)),
                0.0f, 1e-5f);
}

}  // namespace
}  // namespace lh
