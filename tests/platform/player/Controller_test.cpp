// The player's controller: paces, inputs on and off, stamina, the melee swing, death, walking to a spot.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/player/ActionArea.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/MeleeHitReceiver.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

// Counts calls made to it through bindings.
class CallCounter : public Component {
    LH_COMPONENT(CallCounter, Component)
  public:
    int calls = 0;
    static void Describe(TypeBuilder<CallCounter>& t) { t.Method("Count", &CallCounter::Count); }
    void Count() { ++calls; }
};
LH_DEFINE_COMPONENT(CallCounter)

namespace {

constexpr double kFrame = 1.0 / 60.0;

Binding CallTo(CallCounter& counter) {
    Binding b;
    b.target = &counter;
    b.method = "Count";
    return b;
}

class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest() {
        SceneObject* o = world.CreateObject("Player");
        o->SetTag("Player");
        auto* body = o->AddComponent<CapsuleCollider>();
        body->center = Vector3(0, 0.9f, 0);
        body->radius = 0.3f;
        body->height = 1.8f;
        player = o->AddComponent<ThirdPersonController>();
    }
    void Run(double seconds) {
        for (int k = 0; k < static_cast<int>(std::lround(seconds / kFrame)); ++k) world.Step(kFrame);
    }
    Vector3 Position() const { return player->GameObject().Position(); }
    // Something standing at `at` that counts the player's hits on it.
    CallCounter* Target(const std::string& name, const Vector3& at) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(at);
        auto* body = o->AddComponent<CapsuleCollider>();
        body->center = Vector3(0, 0.9f, 0);
        body->radius = 0.3f;
        body->height = 1.8f;
        auto* counter = o->AddComponent<CallCounter>();
        o->AddComponent<MeleeHitReceiver>()->onHitByPlayer.push_back(CallTo(*counter));
        return counter;
    }

    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>();
    ThirdPersonController* player = nullptr;
};

TEST_F(ControllerTest, StickPushAndSprintPickThePace) {
    struct Case {
        const char* name;
        float push;
        bool sprint;
        float speed;  // m/s
    };
    const Case cases[] = {
        {"light push walks", 0.3f, false, 3.0f},
        {"full push runs", 1.0f, false, 5.0f},
        {"push past full still runs", 1.7f, false, 5.0f},
        {"sprint", 1.0f, true, 10.0f},
    };
    for (const Case& c : cases) {
        player->Teleport(Vector3(0.0f));
        player->SetInput(ControllerInput::Sprint, c.sprint);
        player->SetMoveInput(Vector2(c.push, 0.0f));
        Run(1.0);
        EXPECT_NEAR(Position().x, c.speed, 1e-3f) << c.name;
        EXPECT_NEAR(player->Speed(), c.speed, 1e-3f) << c.name;
        EXPECT_NEAR(glm::distance(player->GameObject().Forward(), Vector3(1, 0, 0)), 0.0f, 1e-4f) << c.name;
    }
    player->runSpeed = 7.0f;  // changed at run time
    player->SetInput(ControllerInput::Sprint, false);
    player->Teleport(Vector3(0.0f));
    Run(1.0);
    EXPECT_NEAR(Position().x, 7.0f, 1e-3f);
    player->SetMoveInput(Vector2(0.0f));
    world.Step(kFrame);
    EXPECT_EQ(player->Velocity(), Vector3(0.0f));
}

TEST_F(ControllerTest, InputOffIgnoresMovementAndButtonsUntilSwitchedBackOn) {
    player->SetMoveInput(Vector2(0, 1));
    player->SetInput(ControllerInput::Spray, true);
    Run(0.5);
    const Vector3 stopped = Position();
    player->DisableInput();
    EXPECT_FALSE(player->inputEnabled);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
    player->SetMoveInput(Vector2(1, 0));
    player->SetInput(ControllerInput::Spray, true);
    player->TapInput(ControllerInput::Attack);
    const float stamina = player->currentStamina;
    Run(0.5);
    EXPECT_EQ(Position(), stopped);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
    EXPECT_FLOAT_EQ(player->currentStamina, stamina);  // no swing was made
    // Back on: what was pressed while off did not stick.
    player->EnableInput();
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
    Run(0.5);
    EXPECT_EQ(Position(), stopped);
    player->SetMoveInput(Vector2(1, 0));
    Run(0.5);
    EXPECT_NEAR(Position().x - stopped.x, 2.5f, 1e-3f);
    // The scene field switches it too.
    player->inputEnabled = false;
    Run(0.5);
    EXPECT_NEAR(Position().x - stopped.x, 2.5f, 1e-3f);
}

TEST_F(ControllerTest, TappedButtonReadsHeldForTheNextFrameOnly) {
    player->TapInput(ControllerInput::Spray);
    EXPECT_TRUE(player->IsHeld(ControllerInput::Spray));
    world.Step(kFrame);
    EXPECT_TRUE(player->IsHeld(ControllerInput::Spray));  // until the next frame begins
    world.Step(kFrame);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
    player->SetInput(ControllerInput::Spray, true);
    Run(0.5);
    EXPECT_TRUE(player->IsHeld(ControllerInput::Spray));
    player->SetInput(ControllerInput::Spray, false);
    EXPECT_FALSE(player->IsHeld(ControllerInput::Spray));
}

TEST_F(ControllerTest, SprintSpendsStaminaWhichRecoversAfterwards) {
    player->sprintStaminaCost = 20.0f;
    player->staminaRecovery = 10.0f;
    player->SetMoveInput(Vector2(0, 1));
    player->SetInput(ControllerInput::Sprint, true);
    Run(1.0);
    EXPECT_NEAR(player->currentStamina, 80.0f, 0.01f);
    EXPECT_TRUE(player->IsSprinting());
    // Run dry: the pace drops back to running.
    Run(4.5);
    EXPECT_FLOAT_EQ(player->currentStamina, 0.0f);
    world.Step(kFrame);
    EXPECT_FALSE(player->IsSprinting());
    EXPECT_NEAR(player->Speed(), 5.0f, 1e-3f);
    // Standing still, it comes back at the recovery rate, up to the maximum.
    player->SetInput(ControllerInput::Sprint, false);
    player->SetMoveInput(Vector2(0.0f));
    player->currentStamina = 0.0f;
    Run(2.0);
    EXPECT_NEAR(player->currentStamina, 20.0f, 0.01f);
    Run(20.0);
    EXPECT_FLOAT_EQ(player->currentStamina, 100.0f);
}

TEST_F(ControllerTest, SwingLandsOnWhatIsInFrontButNotBehind) {
    CallCounter* front = Target("Front", Vector3(0, 0, 1.2f));
    CallCounter* behind = Target("Behind", Vector3(0, 0, -1.2f));
    CallCounter* aside = Target("Aside", Vector3(2.5f, 0, 0));
    player->TapInput(ControllerInput::Attack);
    world.Step(kFrame);
    EXPECT_EQ(front->calls, 1);
    EXPECT_EQ(behind->calls, 0);
    EXPECT_EQ(aside->calls, 0);
    ASSERT_EQ(player->LastHits().size(), 1u);
    // Turn round and swing again once the cooldown is over.
    player->GameObject().SetRotation(EulerDegrees(Vector3(0, 180, 0)));
    Run(1.0);
    EXPECT_TRUE(player->Attack());
    EXPECT_EQ(front->calls, 1);
    EXPECT_EQ(behind->calls, 1);
}

TEST_F(ControllerTest, SwingNeedsStaminaAndWaitsOutItsCooldown) {
    CallCounter* front = Target("Front", Vector3(0, 0, 1.0f));
    player->attackStaminaCost = 15.0f;
    player->attackCooldown = 0.5f;
    player->staminaRecovery = 0.0f;
    world.Step(kFrame);
    EXPECT_TRUE(player->Attack());
    EXPECT_FALSE(player->Attack());  // cooling down
    EXPECT_FLOAT_EQ(player->currentStamina, 85.0f);
    // Held, it swings once per cooldown: a little over 0.5 s more brings one more swing.
    player->SetInput(ControllerInput::Attack, true);
    Run(0.55);
    EXPECT_EQ(front->calls, 2);
    player->SetInput(ControllerInput::Attack, false);
    player->currentStamina = 10.0f;
    Run(1.0);
    EXPECT_FALSE(player->Attack());
    EXPECT_EQ(front->calls, 2);
}

TEST_F(ControllerTest, SwingDamagesAMeleeOpponentAndSkipsThePlayersOwnParts) {
    SceneObject* enemy = world.CreateObject("Enemy");
    enemy->SetPosition(Vector3(0, 0, 1.2f));
    enemy->AddComponent<SphereCollider>()->center = Vector3(0, 1, 0);
    auto* ai = enemy->AddComponent<MeleeAI>();
    // A trigger on the player's own hand, right where the swing lands, is not a target.
    SceneObject* hand = world.CreateObject("Hand", &player->GameObject());
    hand->SetLocalPosition(Vector3(0, 1, 1.2f));
    hand->AddComponent<SphereCollider>()->isTrigger = true;
    hand->AddComponent<MeleeHitReceiver>();
    player->attackDamage = 30.0f;
    world.Step(kFrame);
    ASSERT_TRUE(player->Attack());
    EXPECT_FLOAT_EQ(ai->health, 70.0f);
    EXPECT_EQ(player->LastHits().size(), 1u);
    EXPECT_EQ(hand->GetComponent<MeleeHitReceiver>()->HitCount(), 0);
}

TEST_F(ControllerTest, DeathRunsItsBindingsAndListenersOnceUntilReset) {
    auto* counter = world.CreateObject("Game")->AddComponent<CallCounter>();
    player->onDead.push_back(CallTo(*counter));
    int heard = 0;
    player->AddDeadListener([&] { ++heard; });
    player->AddHealth(-60.0f);
    EXPECT_FALSE(player->isDead);
    player->AddHealth(-60.0f);
    EXPECT_TRUE(player->isDead);
    EXPECT_FLOAT_EQ(player->currentHealth, 0.0f);
    player->AddHealth(-10.0f);
    player->AddHealth(50.0f);  // no healing the dead
    Run(0.5);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(player->currentHealth, 0.0f);
    // The dead neither walk nor swing.
    player->SetMoveInput(Vector2(1, 0));
    Run(0.5);
    EXPECT_EQ(Position(), Vector3(0.0f));
    EXPECT_FALSE(player->Attack());

    player->ResetHealth();
    EXPECT_FALSE(player->isDead);
    EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
    player->AddHealth(-500.0f);
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(heard, 2);
}

TEST_F(ControllerTest, AnActionAreaHoldsThePlayerUntilThePlayerItselfLeaves) {
    SceneObject* area = world.CreateObject("Area");
    area->SetPosition(Vector3(0, 0, 10));
    auto* sphere = area->AddComponent<SphereCollider>();
    sphere->radius = 2.0f;
    sphere->isTrigger = true;
    area->AddComponent<ActionArea>();
    // The water jet the player carries is its child, tagged otherwise.
    SceneObject* jet = world.CreateObject("Jet", &player->GameObject());
    jet->SetTag("Water");
    auto* spray = jet->AddComponent<SphereCollider>();
    spray->radius = 0.3f;
    spray->isTrigger = true;
    jet->SetActive(false);
    player->Teleport(Vector3(0, 0, 9));
    Run(0.1);
    ASSERT_TRUE(player->InActionArea());
    jet->SetActive(true);
    Run(0.1);
    jet->SetLocalPosition(Vector3(0, 0, -5));  // the spray leaves the area, the player stays
    Run(0.1);
    EXPECT_TRUE(player->InActionArea());
    player->Teleport(Vector3(0, 0, 20));
    Run(0.1);
    EXPECT_FALSE(player->InActionArea());
}

TEST_F(ControllerTest, TeleportWarpsAndForgetsTheWalk) {
    player->SetMoveInput(Vector2(0.0f));
    ASSERT_TRUE(player->SetWalkTarget(Vector3(5, 0, 0)));
    Run(0.2);
    player->Teleport(Vector3(-3, 0, 4));
    EXPECT_EQ(Position(), Vector3(-3, 0, 4));
    EXPECT_EQ(player->Velocity(), Vector3(0.0f));
    EXPECT_FALSE(player->HasWalkTarget());
    Run(0.5);
    EXPECT_EQ(Position(), Vector3(-3, 0, 4));
}

TEST_F(ControllerTest, WithoutAMeshWalkTargetsAreWalkedStraightAtRunningPace) {
    ASSERT_TRUE(player->SetWalkTarget(Vector3(3, 0, 4)));
    EXPECT_FALSE(player->HasArrived());
    Run(0.5);
    EXPECT_NEAR(glm::length(Position()), 2.5f, 1e-3f);
    Run(0.6);
    EXPECT_TRUE(player->HasArrived());
    EXPECT_NEAR(glm::distance(Position(), Vector3(3, 0, 4)), 0.0f, 1e-4f);
    // A move input takes over.
    player->SetMoveInput(Vector2(1, 0));
    EXPECT_FALSE(player->HasWalkTarget());
}

// A 10 x 10 m floor with a wall across the middle that leaves a gap at the far end.
class MeshControllerTest : public ControllerTest {
  protected:
    MeshControllerTest() {
        log.SetMuted(true);
        Box("Floor", Vector3(5, -0.1f, 5), Vector3(10, 0.2f, 10), true);
        Box("Wall", Vector3(5, 1, 4), Vector3(0.4f, 2, 8), false);
        nav.OnSceneLoaded(world, world.CurrentScene());
        player->Teleport(Vector3(2, 0, 2));
    }
    void Box(const std::string& name, const Vector3& at, const Vector3& size, bool walkable) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(at);
        auto* s = o->AddComponent<NavSurface>();
        s->size = size;
        s->walkable = walkable;
    }
    NavigationService& nav = world.AddService<NavigationService>();
};

TEST_F(MeshControllerTest, WallsHoldAgainstTheStick) {
    ASSERT_NE(nav.Mesh(), nullptr);
    player->SetMoveInput(Vector2(1, 0));
    Run(2.0);
    EXPECT_LT(Position().x, 4.8f);  // the wall's near face is at 4.8, less the walker's clearance
    EXPECT_GT(Position().x, 4.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.15f);
}

TEST_F(MeshControllerTest, WalkTargetGoesRoundTheWallOrIsRefusedWhenUnreachable) {
    ASSERT_NE(nav.Mesh(), nullptr);
    ASSERT_TRUE(player->SetWalkTarget(Vector3(8, 0, 2)));
    double t = 0.0;
    while (!player->HasArrived() && t < 20.0) {
        world.Step(kFrame);
        t += kFrame;
        ASSERT_FALSE(Position().x > 4.7f && Position().x < 5.3f && Position().z < 7.7f) << "through the wall";
    }
    EXPECT_TRUE(player->HasArrived());
    EXPECT_GT(t, 12.0 / 5.0);  // the way round is over 12 m at 5 m/s
    EXPECT_FALSE(player->SetWalkTarget(Vector3(30, 0, 30)));
    EXPECT_FALSE(player->HasWalkTarget());
}

TEST_F(MeshControllerTest, PeopleAreSolidWhetherTheyWalkOrStand) {
    ASSERT_NE(nav.Mesh(), nullptr);
    // One standing in the crowd, one seated out of it (its agent off), one in the pool (inactive).
    struct Case {
        const char* name;
        bool agentOn;
        bool active;
        bool blocks;
    };
    const Case cases[] = {{"in the crowd", true, true, true},
                          {"out of the crowd", false, true, true},
                          {"pooled", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* person = world.CreateObject(c.name);
        person->SetPosition(Vector3(3.5f, 0, 2));
        auto* agent = person->AddComponent<NavMeshAgent>();
        agent->radius = 0.3f;
        agent->SetEnabled(c.agentOn);
        person->SetActive(c.active);
        player->Teleport(Vector3(1, 0, 2));
        player->SetMoveInput(Vector2(1, 0));
        Run(1.5);
        player->SetMoveInput(Vector2(0, 0));
        if (c.blocks) {
            // Stopped at the two bodies' radii, give or take the slide round them.
            EXPECT_LT(Position().x, 3.5f - 0.55f);
            EXPECT_GE(glm::distance(Vector2(Position().x, Position().z), Vector2(3.5f, 2)), 0.6f - 1e-3f);
        } else {
            EXPECT_GT(Position().x, 4.0f);
        }
        world.Destroy(person);
        Run(0.1);
    }
}

}  // namespace
}  // namespace lh
