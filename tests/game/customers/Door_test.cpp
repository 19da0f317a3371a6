// The cafe door: the player at the door gets the door button, a press toggles the cafe open or shut,
// and for 1.5 s after a toggle walking in and out changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/cafe/AllCafeProps.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/Door.h"
#include "game/customers/SpawnPoint.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

const Vector3 kAtDoor{0, 0, 0};
// The trigger box is 3 m deep around the door and so ends 1.5 m from its centre, which leaves this
// point well outside.
const Vector3 kAway{0, 0, -8};

class DoorTest : public GameTest {
  protected:
    void SetUp() override {
        world->AddService<PhysicsWorld>();
        world->BeginLoadBatch();
        manager = world->CreateObject("Customers")->AddComponent<AIManager>();
        world->CreateObject("Props")->AddComponent<AllCafeProps>();
        SceneObject* hud = world->CreateObject("HUD");
        auto* ui = hud->AddComponent<UIManager>();
        button = world->CreateObject("DoorButton", hud);
        // The button starts hidden, so seeing it active later means the door has shown it.
        button->SetActive(false);
        ui->_doorButton = button;
        SceneObject* doorObject = world->CreateObject("Door");
        door = doorObject->AddComponent<Door>();
        animator = doorObject->AddComponent<Animator>();
        door->_self = animator;
        auto* trigger = doorObject->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vector3(3, 2.5f, 3);
        player = world->CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<CapsuleCollider>();
        // The player starts outside, so the first walk to the door is a real entry into the
        // trigger.
        player->SetPosition(kAway);
        world->EndLoadBatch();
        Run(0.1);
    }
    void WalkTo(const Vector3& where) {
        // The player jumps there at once and only two frames pass, so a walk out and back uses up
        // just four frames of the quiet time after a toggle.
        player->SetPosition(where);
        Run(2 * kFrame);
    }
    void Press() {
        UIManager* ui = UIManager::i.Get();
        // Aborting stops the run at once; returning quietly would let a press that never happened
        // look like one that changed nothing.
        if (ui == nullptr) std::abort();
        ui->DoorInteraction();
    }
    bool ChecksProps() const {
        return std::get<bool>(door->GetType().FindField("_isCheckProps")->get(*door));
    }

    AIManager* manager = nullptr;
    Door* door = nullptr;
    Animator* animator = nullptr;
    SceneObject* button = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(DoorTest, PressOpensTheCafeAndTheButtonComesBackOnlyAfterWalkingOutAndIn) {
    WalkTo(kAtDoor);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(ChecksProps());
    Press();
    EXPECT_TRUE(door->_door);
    EXPECT_TRUE(ChecksProps()) << "the first opening brings out the bought decorations";
    EXPECT_TRUE(manager->isDoorOpen);
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_FALSE(button->ActiveSelf());
    // Three seconds is twice the quiet time, so the button stays hidden because the player has not
    // re-entered, not because the toggle was recent.
    Run(3.0);
    EXPECT_FALSE(button->ActiveSelf()) << "stays hidden for a player who stays at the door";
    Press();  // the handler was used up
    EXPECT_TRUE(door->_door);
    WalkTo(kAway);
    WalkTo(kAtDoor);
    EXPECT_TRUE(button->ActiveSelf());
    Press();
    EXPECT_FALSE(door->_door);
    EXPECT_FALSE(manager->isDoorOpen);
    EXPECT_FALSE(animator->GetBool("Open"));
}

TEST_F(DoorTest, WalkingOutAndInJustAfterAToggleNeitherHidesNorShowsTheButton) {
    WalkTo(kAtDoor);
    Press();
    WalkTo(kAway);
    EXPECT_FALSE(button->ActiveSelf());
    WalkTo(kAtDoor);
    EXPECT_FALSE(button->ActiveSelf()) << "within 1.5 s of the toggle";
    // The entry made during the quiet time was ignored and the player is still inside, so once it
    // is over the player has to walk out and in again to get the button.
    Run(1.5);
    WalkTo(kAway);
    WalkTo(kAtDoor);
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(DoorTest, TheLeafStandsInTheDoorwayOnlyWhileShutAndWaitsForCustomersStillOut) {
    SceneObject* leaf = world->CreateObject("Leaf", &door->GameObject());
    // The leaf is attached after the scene has started, so a frame runs to let the door take it
    // into account.
    door->_leaf = leaf;
    Run(kFrame);
    SceneObject* customer = world->CreateObject("Customer");
    // The door has to tell a customer on a visit from one in the pool, and here the active flag of
    // this object is the only thing that changes between the two.
    customer->AddComponent<AIController>();
    customer->SetActive(false);  // in the pool
    Run(kFrame);
    EXPECT_TRUE(leaf->ActiveSelf()) << "shut at the start";
    EXPECT_TRUE(door->IsShut());

    WalkTo(kAtDoor);
    Press();
    EXPECT_FALSE(leaf->ActiveSelf());
    EXPECT_FALSE(door->IsShut());

    customer->SetActive(true);  // sent out on a visit
    // The first toggle's quiet time must pass before the walk, or the button would not return for
    // the second press.
    Run(1.5);
    WalkTo(kAway);
    WalkTo(kAtDoor);
    Press();
    // The press takes effect in two stages: the cafe stops sending customers at once, while the
    // leaf and the animator stay open until the last customer is in.
    EXPECT_FALSE(door->_door);
    EXPECT_FALSE(manager->isDoorOpen) << "no more customers are sent";
    Run(2.0);
    EXPECT_FALSE(leaf->ActiveSelf()) << "held open for the customer still out";
    EXPECT_TRUE(animator->GetBool("Open"));

    customer->SetActive(false);  // home, back in the pool
    // No second press is needed: the door shuts by itself in the frame after the customer is
    // switched off.
    Run(kFrame);
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_TRUE(door->IsShut());
    EXPECT_FALSE(animator->GetBool("Open"));
}

// The player's start: a spawn point's position relative to its parent, and its rotation, with the
// character's input off around the move and on again after.
TEST(SpawnPointTest, PlacesThePlayerAtItsLocalPositionAndRotation) {
    struct Case {
        const char* what;
        bool underParent;
        Vector3 expected;
    };
    const Case cases[] = {
        {"at the top of the scene", false, {2, 0, -5}},
        {"under a moved parent: the local position, as laid out", true, {2, 0, -5}},
    };
    for (const Case& c : cases) {
        // Each case has its own log and world, so the message found at the end cannot come from
        // the case before.
        Log log;
        log.SetCapture(true);
        World world(log);
        SceneObject* parent = world.CreateObject("Street");
        // With this parent the spawn point's world position is (10 + 2, 0, 10 - 5) = (12, 0, 5),
        // so a player placed by world position would miss the expected (2, 0, -5).
        parent->SetPosition({10, 0, 10});
        SceneObject* spawnObject = world.CreateObject("SpawnPoint", c.underParent ? parent : nullptr);
        spawnObject->SetLocalPosition({2, 0, -5});
        // The parent is not rotated, so the local and the world rotation agree and the forward
        // vectors can be compared directly.
        spawnObject->SetLocalEulerAngles({0, 90, 0});
        auto* spawn = spawnObject->AddComponent<SpawnPoint>();
        SceneObject* player = world.CreateObject("Hero");
        auto* controller = player->AddComponent<ThirdPersonController>();
        spawn->EnableAgain(player);
        EXPECT_NEAR(glm::distance(player->Position(), c.expected), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::distance(player->Forward(), spawnObject->Forward()), 0.0f, 1e-4f) << c.what;
        // This is read after the move, so it shows that input was left on, not that it was off in
        // between.
        EXPECT_TRUE(controller->inputEnabled) << c.what;
        EXPECT_TRUE(log.CapturedContains("spawned player is Hero")) << c.what;
    }
}

}  // namespace
}  // namespace lh
