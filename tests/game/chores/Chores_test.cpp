// Chore zones and the player's chores: what a zone offers and forgets, and that the extinguisher is
// never taken from the player's reach or hands by the rubbish or the bin.
#include <gtest/gtest.h>

#include "game/chores/ObjectPicker.h"
#include "game/chores/PlayerAction.h"
#include "game/chores/RecycleBin.h"
#include "game/ui/UIManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// A resting place 30 m from the nearest zone. The zones stand at (0, 0, 0), (0, 0, 5) and (10, 0,
// 0) and reach one metre to each side.
const Vector3 kAway{0, 0, -30};

class ChoresTest : public GameTest {
  protected:
    // The player stands at kAway before the batch ends, so no zone is entered during setup and a
    // test starts with nothing in reach.
    void SetUp() override {
        world->AddService<PhysicsWorld>();
        world->AddService<Tweens>();
        world->BeginLoadBatch();
        SceneObject* hud = world->CreateObject("HUD");
        auto* ui = hud->AddComponent<UIManager>();
        button = world->CreateObject("ActionButton", hud);
        ui->_actionButton = button;
        drop = world->CreateObject("DropButton", hud);
        ui->_dropButton = drop;
        SceneObject* binObject = world->CreateObject("Bin");
        binObject->SetPosition({10, 0, 0});
        arrow = world->CreateObject("Arrow", binObject);
        binObject->AddComponent<RecycleBin>()->_arrow = arrow;
        bag = Zone("Bag", PlayersAction::Picking, {0, 0, 0});
        world->CreateObject("Body", bag)->AddComponent<BoxCollider>();
        world->CreateObject("Look", bag);
        pickUp = Zone("PickUp", PlayersAction::FireExtengvisher, {0, 0, 5});
        binZone = Zone("BinZone", PlayersAction::Recylebin, {10, 0, 0});
        // The children's order counts: the first becomes _animationPoints[0], above the bin, and
        // the second _animationPoints[1], inside it. With the zone at x = 10 they lie at (10, 2,
        // 0) and (10, 0.7, 0) in the world.
        world->CreateObject("Above", binZone)->SetLocalPosition({0, 2, 0});
        world->CreateObject("Inside", binZone)->SetLocalPosition({0, 0.7f, 0});
        player = world->CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<CapsuleCollider>();
        action = player->AddComponent<PlayerAction>();
        held = world->CreateObject("Held", player);
        // The extinguisher in the hands is a separate object from the pick-up in the zone. It
        // starts hidden; taking the pick-up shows this one, and dropping hides it again.
        held->SetActive(false);
        action->_fireExtungvisher = held;
        player->SetPosition(kAway);
        world->EndLoadBatch();
        Run(0.1);
    }
    // Makes a trigger box two metres wide whose ObjectPicker carries the action on offer. The
    // triggers do not block, so the player can be set right in the middle.
    SceneObject* Zone(const char* name, PlayersAction kind, Vector3 at) {
        SceneObject* o = world->CreateObject(name);
        o->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(2.0f);
        o->AddComponent<ObjectPicker>()->_currentAction = kind;
        return o;
    }
    // Jumps rather than walks, so nothing on the way is touched. The frames afterwards let the old
    // zone be left and the new one entered before the test looks; a jump from one zone into
    // another does both.
    void WalkTo(const Vector3& where) {
        player->SetPosition(where);
        Run(2 * kFrame);
    }

    SceneObject* button = nullptr;
    SceneObject* drop = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* bag = nullptr;
    SceneObject* pickUp = nullptr;
    SceneObject* binZone = nullptr;
    SceneObject* player = nullptr;
    SceneObject* held = nullptr;
    PlayerAction* action = nullptr;
};

TEST_F(ChoresTest, ARubbishZoneOffersTheThrowAndLeavingForgetsItButNotTheArrow) {
    WalkTo(bag->Position());
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(arrow->ActiveSelf());
    // The zone's own object is remembered as the thing to lift, not its Body or Look child.
    EXPECT_EQ(action->_objectToLift.Get(), bag);
    WalkTo(kAway);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(action->_objectToLift.Get(), nullptr);
    EXPECT_EQ(action->currentAction, PlayersAction::Empty);
    EXPECT_TRUE(arrow->ActiveSelf()) << "only the bin's zone takes the arrow down";
    // With nothing in reach the action is only logged, which shows that the rubbish was really
    // forgotten and not just its button hidden.
    action->DoAction();
    EXPECT_TRUE(log.CapturedContains("Empty"));
    WalkTo(binZone->Position());
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_NEAR(glm::distance(action->_animationPoints[0], Vector3(10, 2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(action->_animationPoints[1], Vector3(10, 0.7f, 0)), 0.0f, 1e-5f);
}

// Being in reach and being held are separate states, so both are tried. The first part leaves the
// pick-up untaken and the second takes it, and in neither may using the bin make anything
// disappear.
TEST_F(ChoresTest, TheBinNeverTakesTheExtinguisherInReachOrInTheHands) {
    // Walked past the pick-up without taking it, then to the bin: nothing of it to drop.
    WalkTo(pickUp->Position());
    WalkTo(binZone->Position());
    action->DoAction();
    // Time for a throw to play out, so an object wrongly sent into the bin would be gone by the
    // check.
    Run(1.5);
    EXPECT_TRUE(pickUp->ActiveSelf());
    // Taken up, then the bag is in reach and the bin is entered: the hands keep it.
    WalkTo(pickUp->Position());
    action->DoAction();
    EXPECT_TRUE(action->_isholdingObject);
    EXPECT_TRUE(held->ActiveSelf());
    EXPECT_TRUE(drop->ActiveSelf());
    WalkTo(bag->Position());
    EXPECT_FALSE(button->ActiveSelf()) << "no throw offered while holding";
    WalkTo(binZone->Position());
    action->DoAction();
    Run(1.5);
    // The bag was the last rubbish in reach before the bin, yet it stays, because full hands keep
    // it from being taken as the object to throw.
    EXPECT_TRUE(bag->ActiveSelf());
    EXPECT_TRUE(action->_isholdingObject);
    // Put down where the one in the hands is, with its turn.
    player->SetLocalEulerAngles({0, 90, 0});
    // An offset from the player's origin lets the position check tell the hands from the feet. The
    // held object has no turn of its own, so its facing is the player's, now turned by 90 degrees.
    held->SetLocalPosition({0.3f, 1.0f, 0.45f});
    action->DropObject();
    EXPECT_TRUE(pickUp->ActiveSelf());
    EXPECT_FALSE(held->ActiveSelf());
    EXPECT_NEAR(glm::distance(pickUp->Position(), held->Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(pickUp->Forward(), player->Forward()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace lh
