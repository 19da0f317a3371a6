// Travel points: the move keeps the traveller's height above the point along each point's own up, and
// turns it as asked; a plain travel point never turns it and refuses a destination it lacks.
#include <gtest/gtest.h>

#include "game/chores/CustomTelepoter.h"
#include "game/chores/vTeleport.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

using TravelTest = GameTest;

// The two points have different up directions, so a height measured along the world's y would put
// the traveller in the wrong place.
TEST_F(TravelTest, TravelKeepsTheHeightAboveThePointAlongEachPointsOwnUp) {
    SceneObject* from = world->CreateObject("From");
    from->SetPosition({10, 0, 0});
    SceneObject* to = world->CreateObject("To");
    to->SetPosition({0, 5, 0});
    to->SetLocalEulerAngles({0, 0, 90});  // its up points along -x
    SceneObject* traveller = world->CreateObject("Traveller");
    struct Case {
        vTeleport::RotationType rotation;
        Vector3 forwardAfter;
    };
    const Vector3 toUp = to->Rotation() * Vector3(0, 1, 0);
    // The starting point is not turned, so the relative row carries the traveller's +x straight
    // into the destination's frame. The 90 degree roll about z turns it to +y.
    const Case cases[] = {
        {vTeleport::RotationType::None, Vector3(1, 0, 0)},
        {vTeleport::RotationType::TargetForward, to->Forward()},
        {vTeleport::RotationType::RelativeForward, to->Rotation() * Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        // Set again for every row, because the move before has changed both position and facing.
        traveller->SetPosition({10, 0.5f, 0});
        traveller->SetLocalEulerAngles({0, 90, 0});  // facing +x
        vTeleport::MoveBetween(*traveller, *from, *to, c.rotation);
        // The traveller starts 0.5 above the first point. Along the destination's up, which is -x,
        // that gives (0, 5, 0) + 0.5 * (-1, 0, 0) = (-0.5, 5, 0).
        EXPECT_NEAR(glm::distance(traveller->Position(), to->Position() + 0.5f * toUp), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(traveller->Forward(), c.forwardAfter), 0.0f, 1e-3f)
            << static_cast<int>(c.rotation);
    }
}

TEST_F(TravelTest, PlainTravelPointKeepsTheFacingAndRefusesAMissingDestination) {
    SceneObject* point = world->CreateObject("Pad");
    auto* pad = point->AddComponent<CustomTelepoter>();
    SceneObject* there = world->CreateObject("There");
    there->SetPosition({-20, 1, 4});
    // The destination faces 90 degrees and the traveller 45, so a turn taken over from the
    // destination would show in the facing check.
    there->SetLocalEulerAngles({0, 90, 0});
    pad->targetPoints.emplace_back(there);
    SceneObject* root = world->CreateObject("Hero");
    SceneObject* feet = world->CreateObject("Feet", root);
    // The collider that enters sits on a child. With includeRoot set, the move has to reach the
    // top object, whose position is what the checks read.
    auto* collider = feet->AddComponent<SphereCollider>();
    root->SetPosition({0, 0.25f, 0});
    root->SetLocalEulerAngles({0, 45, 0});
    const Vector3 facing = root->Forward();
    pad->onPlayerEnter(collider);
    pad->includeRoot = true;
    // The list has one entry, so 1 is the first index past its end. The refusal is logged and
    // leaves the traveller where it was.
    pad->onOptionClick(1);
    EXPECT_TRUE(log.CapturedContains("travel point Pad: no destination 1 among 1"));
    EXPECT_NEAR(glm::distance(root->Position(), Vector3(0, 0.25f, 0)), 0.0f, 1e-5f);
    pad->onOptionClick(0);
    // The traveller stands 0.25 above the pad at y = 0, so it arrives 0.25 above the destination's
    // y of 1, at 1.25.
    EXPECT_NEAR(glm::distance(root->Position(), Vector3(-20, 1.25f, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(root->Forward(), facing), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace lh
