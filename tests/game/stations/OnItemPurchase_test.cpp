// The purchase showcase and the tablet and animation spots: where the showcase camera stands and what
// it looks at, the player's camera switched off and back, and spots that answer only the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/stations/AnimationTrigger.h"
#include "game/stations/ObjectSpawn.h"
#include "game/stations/OnItemPurchase.h"
#include "game/stations/PcTrigger.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/ui/ShowcaseCamera.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// Compares axis by axis with a margin of 0.01, because the expected camera places are rounded
// results of sines and cosines. The label tells which table row failed.
void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.z, want.z, 0.01f) << what;
}

// One scene serves both halves of the tests: the showcase with its own camera and the player's
// camera, and two trigger spots with a player and a stranger who can walk into them. The hub ties
// them together, since prompts and actions go through it.
class ShowcaseTest : public GameTest {
  protected:
    void SetUp() override {
        world->AddService<PhysicsWorld>();
        world->BeginLoadBatch();
        SceneObject* hud = world->CreateObject("HUD");
        hub = hud->AddComponent<UIManager>();
        hub->_actionButton = Hidden("ActionButton", hud);
        hub->_pcScreen = Hidden("PCScreen", hud);
        showcase = world->CreateObject("Showcase")->AddComponent<OnItemPurchase>();
        camera = Hidden("Camera", &showcase->GameObject())->AddComponent<ShowcaseCamera>();
        showcase->_animationCam = camera;
        playerCam = world->CreateObject("PlayerCamera")->AddComponent<ThirdPersonCamera>();
        showcase->_playerCam = playerCam;
        // The spots stand 10 apart and their boxes reach 1 to either side, so a visitor at one
        // can't touch the other.
        tablet = Spot("Tablet", {10, 0, 0})->AddComponent<PcTrigger>();
        stretch = Spot("Stretch", {20, 0, 0})->AddComponent<AnimationTrigger>();
        stretch->_animationName = "Stretch";
        player = Visitor("Player", "Player");
        stranger = Visitor("Stranger", "Untagged");
        animator = player->AddComponent<Animator>();
        world->EndLoadBatch();
        world->Step(kFrame);
    }
    SceneObject* Hidden(const char* name, SceneObject* parent) {
        SceneObject* o = world->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    SceneObject* Spot(const char* name, const Vector3& where) {
        SceneObject* o = world->CreateObject(name);
        o->SetPosition(where);
        auto* trigger = o->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vector3(2, 2, 2);
        return o;
    }
    SceneObject* Visitor(const char* name, const char* tag) {
        SceneObject* o = world->CreateObject(name);
        o->SetTag(tag);
        // Far from both spots, so nobody is inside a trigger until a test moves them there.
        o->SetPosition({-50, 0, -50});
        o->AddComponent<CapsuleCollider>();
        return o;
    }
    void MoveTo(SceneObject* who, const Vector3& where) {
        who->SetPosition(where);
        // Lets two frames pass after the move, so the spots can notice who came or left before the
        // test looks at the result.
        world->Step(kFrame);
        world->Step(kFrame);
    }
    // A bought decoration: child 0 its camera point, child 1 its model.
    SceneObject* Decoration(const char* name, const Vector3& at, const Vector3& cameraAt) {
        SceneObject* o = world->CreateObject(name);
        o->SetPosition(at);
        o->AddComponent<ObjectSpawn>();
        // The order of creation matters, as the showcase tells the children apart by index: the
        // camera point must come first. Its position is given in world space although it has a
        // parent, so the tests can compare the camera with the same numbers.
        world->CreateObject("CameraPoint", o)->SetPosition(cameraAt);
        world->CreateObject("Model", o);
        // Starts hidden, so its being active later shows that the purchase revealed it.
        o->SetActive(false);
        return o;
    }
    static SceneObject& Got(SceneObject* o) {
        // The ASSERT macros return from the calling function without a value, so they can't be
        // used inside an expression; this helper ends the run instead of dereferencing null.
        if (o == nullptr) std::abort();
        return *o;
    }

    UIManager* hub = nullptr;
    OnItemPurchase* showcase = nullptr;
    ShowcaseCamera* camera = nullptr;
    ThirdPersonCamera* playerCam = nullptr;
    PcTrigger* tablet = nullptr;
    AnimationTrigger* stretch = nullptr;
    SceneObject* player = nullptr;
    SceneObject* stranger = nullptr;
    Animator* animator = nullptr;
};

TEST_F(ShowcaseTest, AStationIsShownFromTheTurnedDistanceAndHeight) {
    struct Case {
        const char* what;
        float angle, distance, height;
        Vector3 target, camera;
    };
    // The camera stands at the target minus distance times (sin angle, cos angle) on x and z,
    // raised by the height. For the last row the sine of 210 degrees is -0.5 and the cosine
    // -0.866, so x is -9.9 + 1.5 = -8.4 and z is 4 + 2.598 = 6.598.
    const Case cases[] = {
        {"the defaults, at the origin", 45, 5, 2, {0, 0, 0}, {-3.5355f, 2, -3.5355f}},
        {"straight behind", 0, 5, 2, {1, 0, 1}, {1, 2, -4}},
        {"turned half round, nearer and lower", 210, 3, 1.5f, {-9.9f, 0, 4}, {-8.4f, 1.5f, 6.598f}},
    };
    for (const Case& c : cases) {
        showcase->desiredAngle = c.angle;
        showcase->distance = c.distance;
        showcase->heightOffset = c.height;
        SceneObject* spawnPoint = world->CreateObject("SpawnPoint");
        spawnPoint->SetPosition(c.target);
        showcase->OnSpawn(spawnPoint);
        EXPECT_TRUE(camera->IsShowing()) << c.what;
        EXPECT_FALSE(playerCam->IsEnabled()) << c.what;
        EXPECT_EQ(showcase->targetObject.Get(), spawnPoint) << c.what;
        ExpectNear(camera->GameObject().Position(), c.camera, c.what);
        ExpectNear(camera->lookAt, c.target, c.what);
        // The camera is 2 or 1.5 higher than its target, so it must be tilted down at it, not
        // merely turned towards it.
        const Vector3 toTarget = glm::normalize(c.target - camera->GameObject().Position());
        ExpectNear(camera->GameObject().Forward(), toTarget, c.what);
        // Also resets the scene for the next row: its check that the player's camera goes off
        // means something only if the camera was on before.
        showcase->OnFinish();
        EXPECT_FALSE(camera->IsShowing()) << c.what;
        EXPECT_TRUE(playerCam->IsEnabled()) << c.what;
    }
}

TEST_F(ShowcaseTest, DecorationsInARowMoveTheCameraWithoutGivingTheViewBack) {
    SceneObject* first = Decoration("Painting", {0, 2, 5}, {0, 2, 1});
    SceneObject* second = Decoration("Plant", {4, 0, 5}, {4, 1, 2});
    showcase->onItemPurchase(first);
    EXPECT_TRUE(first->ActiveSelf());
    // The model, child 1, gains an Animator when it is shown, while the camera point, child 0,
    // must stay without one.
    EXPECT_NE(Got(first->Child(1)).GetComponent<Animator>(), nullptr) << "its model appears";
    EXPECT_EQ(Got(first->Child(0)).GetComponent<Animator>(), nullptr);
    ExpectNear(camera->GameObject().Position(), {0, 2, 1}, "first camera point");
    ExpectNear(camera->lookAt, {0, 2, 5}, "looking at the first");
    EXPECT_TRUE(playerCam->IsEnabled()) << "a decoration's showcase leaves the player's camera on";
    // Called with no OnFinish in between, so the running shot has to move on to the plant by
    // itself, and a single OnFinish must then end it.
    showcase->onItemPurchase(second);
    EXPECT_TRUE(camera->IsShowing());
    ExpectNear(camera->GameObject().Position(), {4, 1, 2}, "second camera point");
    ExpectNear(camera->lookAt, {4, 0, 5}, "looking at the second");
    showcase->OnFinish();
    EXPECT_FALSE(camera->IsShowing());
}

TEST_F(ShowcaseTest, PromptsStandAsideWhileTheShotShowsAndWhatStillAppliesComesBack) {
    SceneObject* hud = &hub->GameObject();
    hub->_pcButtons = Hidden("PCButtons", hud);
    hub->_doorButton = Hidden("DoorButton", hud);
    SceneObject* spawnPoint = world->CreateObject("SpawnPoint");
    SceneObject* painting = Decoration("Painting", {0, 2, 5}, {0, 2, 1});
    enum class Meanwhile { Stays, WalksOff, Buys };  // what the player does at the station during the shot
    struct Case {
        const char* what;
        bool station;  // a station's assembly, else a decoration
        Meanwhile meanwhile;
    };
    const Case cases[] = {
        {"an assembly, the player staying", true, Meanwhile::Stays},
        {"an assembly, the player walking off", true, Meanwhile::WalksOff},
        {"an assembly, the station's purchase handed over", true, Meanwhile::Buys},
        {"a decoration", false, Meanwhile::Stays},
    };
    for (const Case& c : cases) {
        // The callback below holds a reference to this counter, which lives for one row. The next
        // row hands the hub a new callback before it buys anything, so the old one isn't called
        // after its counter is gone.
        int bought = 0;
        hub->ShowPCOption(
            true, [&](bool, const PcParts&) { ++bought; }, "PC1");
        // The previous row ended with the door button showing; it is taken down here so that each
        // row starts alike.
        hub->ShowDoorButton(false, nullptr);
        if (c.station)
            showcase->OnSpawn(spawnPoint);
        else
            showcase->onItemPurchase(painting);
        EXPECT_TRUE(camera->IsShowing()) << c.what;
        EXPECT_FALSE(Got(hub->_pcButtons.Get()).ActiveSelf()) << c.what;
        // Leaving during the shot withdraws the offer while its panel is already hidden, so the
        // change has to be remembered and not undone when the prompts return.
        if (c.meanwhile == Meanwhile::WalksOff) hub->ShowPCOption(false, nullptr, std::string());
        if (c.meanwhile == Meanwhile::Buys) hub->PurchasePC(PcParts());
        hub->ShowDoorButton(true, nullptr);  // a door comes within reach meanwhile
        // A request made during the shot is held back, not lost: the button must stay hidden now
        // and appear after OnFinish.
        EXPECT_FALSE(Got(hub->_doorButton.Get()).ActiveSelf()) << c.what;
        showcase->OnFinish();
        EXPECT_FALSE(hub->PromptsHeld()) << c.what;
        EXPECT_TRUE(Got(hub->_doorButton.Get()).ActiveSelf()) << c.what;
        const bool stillThere = c.meanwhile == Meanwhile::Stays;
        EXPECT_EQ(Got(hub->_pcButtons.Get()).ActiveSelf(), stillThere) << c.what;
        // The panel that came back still reaches its station.
        hub->PurchasePC(PcParts());
        // Staying gives 1 from the purchase just above. Buying during the shot also gives 1, since
        // that purchase used up the offer and this one must reach nobody. Walking off gives 0.
        EXPECT_EQ(bought, c.meanwhile == Meanwhile::WalksOff ? 0 : 1) << c.what;
    }
}

TEST_F(ShowcaseTest, TheCafeNameShotIsWhereTheCameraStands) {
    camera->GameObject().SetPosition({1, 3, -6});
    showcase->CafeNameCame();
    EXPECT_TRUE(camera->IsShowing());
    EXPECT_FALSE(playerCam->IsEnabled());
    ExpectNear(camera->GameObject().Position(), {1, 3, -6}, "where it stood");
    // The camera was moved but not turned, so it faces along +z and the point it looks at goes
    // from z -6 to z -5.
    ExpectNear(camera->lookAt, {1, 3, -5}, "one ahead along its facing");
}

TEST_F(ShowcaseTest, SpotsOfferTheirActionToThePlayerOnly) {
    // The stranger goes first, while the button is still hidden and no animator has been taken, so
    // any reaction could only be the stranger's doing.
    MoveTo(stranger, {10, 0, 0});
    MoveTo(stranger, {20, 0, 0});
    EXPECT_FALSE(Got(hub->_actionButton.Get()).ActiveSelf());
    EXPECT_EQ(stretch->_playerAnimator.Get(), nullptr);

    MoveTo(player, {10, 0, 0});
    EXPECT_TRUE(Got(hub->_actionButton.Get()).ActiveSelf());
    hub->PlayerAction();
    EXPECT_TRUE(Got(hub->_pcScreen.Get()).ActiveSelf()) << "the tablet opens";
    // Walking out must take the offer back; otherwise the action button would still be showing
    // when the player reaches the next spot.
    MoveTo(player, {-50, 0, -50});
    EXPECT_FALSE(Got(hub->_actionButton.Get()).ActiveSelf());

    MoveTo(player, {20, 0, 0});
    // The stranger was left standing at this spot, so the animator must come from the player who
    // has just entered.
    EXPECT_EQ(stretch->_playerAnimator.Get(), animator);
    hub->PlayerAction();
    // The state is the name set on the spot in SetUp, carried from the action button through the
    // spot to the player's animator.
    EXPECT_EQ(animator->CurrentState(), "Stretch");
}

}  // namespace
}  // namespace lh
