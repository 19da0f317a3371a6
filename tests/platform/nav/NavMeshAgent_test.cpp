// Agents in small scenes built in code: walking round a wall, refused destinations, stopping, disabling,
// pausing, who owns the object's position, and calls by name.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "tests/platform/nav/NavSceneFixture.h"

namespace lh {
namespace {

using namespace navtest;

// A 10 x 10 m floor with a wall along z = 5 from x = 0 to 8: the only way from the south half to the north
// half is the 2 m gap at the east end.
class NavMeshAgentTest : public NavSceneTest {
  protected:
    // The floor, the wall and the walker are all put in place before Loaded(), and the walker has
    // to be on the mesh afterwards. The assertion saves each test from checking its starting point
    // again.
    void SetUp() override {
        Floor({5, 0, 5}, {10, 0.2f, 10});
        Wall({4, 0, 5}, {8, 2.5f, 0.2f});
        walker = Agent(kSouth);
        Loaded();
        ASSERT_TRUE(walker->IsOnNavMesh());
    }

    // The wall is centred on x = 4 and 8 m long, so it ends at 4 + 8 / 2 = 8. This and kWallZ must
    // follow any change to the Wall call in SetUp.
    static constexpr float kWallEndX = 8.0f;  // m
    static constexpr float kWallZ = 5.0f;     // m
    // Directly opposite each other, 6 m apart with the wall in between, so a walk from one to the
    // other has to go round by the east end.
    const Vector3 kSouth{2, 0, 2};
    const Vector3 kNorth{2, 0, 8};
    NavMeshAgent* walker = nullptr;
};

// Watches the object itself on every frame of the walk: where it crosses the wall's line, which
// way it faces and how fast it goes, and then where it comes to rest.
TEST_F(NavMeshAgentTest, WalksRoundTheWallToItsDestinationFacingItsWay) {
    ASSERT_TRUE(walker->SetDestination(kNorth));
    EXPECT_TRUE(walker->PathPending());

    SceneObject& body = walker->GameObject();
    Vector3 previous = body.Position();
    float furthestEast = previous.x;
    int facingChecks = 0;
    // Arrival is having a path with exactly nothing left of it. HasPath is asked as well because
    // the path is still pending on the first pass; the 20 s limit ends the loop if the walker
    // never arrives.
    for (double t = 0.0; t < 20.0 && !(walker->HasPath() && walker->RemainingDistance() == 0.0f);
         t += kFrame) {
        world.Step(kFrame);
        const Vector3 now = body.Position();
        // Crossing the wall's line is only allowed in the gap past its end (radius included).
        if ((previous.z - kWallZ) * (now.z - kWallZ) <= 0.0f && previous.z != now.z) {
            // Finds x at the moment of crossing by interpolating between the two frames. From
            // (8.2, 4.98) to (8.3, 5.02), for example, it is 8.2 + 0.1 * 0.02 / 0.04 = 8.25. The
            // condition above rules out equal z values, so the division is never by zero.
            const float crossX =
                previous.x + (now.x - previous.x) * (kWallZ - previous.z) / (now.z - previous.z);
            EXPECT_GT(crossX, kWallEndX + 0.2f) << "went through the wall at t = " << t;
        }
        furthestEast = std::max(furthestEast, now.x);
        const Vector3 v = walker->Velocity();
        // Facing is only compared near full speed, because the direction of a very small velocity
        // says little. A dot product above 0.8 allows about 37 degrees, which leaves room for
        // turning gradually round the corner.
        if (glm::length(v) > 0.9f * walker->speed) {
            ++facingChecks;
            EXPECT_GT(glm::dot(body.Forward(), glm::normalize(v)), 0.8f) << "not facing its way at t = " << t;
        }
        EXPECT_LE(glm::length(v), walker->speed + 1e-3f);
        previous = now;
    }
    EXPECT_GT(furthestEast, kWallEndX);
    // Makes sure the facing check really ran on a good number of frames and did not pass for want
    // of any.
    EXPECT_GT(facingChecks, 60);
    EXPECT_LT(glm::distance(body.Position(), kNorth), 0.1f);
    EXPECT_EQ(walker->RemainingDistance(), 0.0f);
    EXPECT_NEAR(body.Position().y, 0.0f, 0.1f);
    // Arrived means standing.
    Run(0.5);
    EXPECT_LT(glm::length(walker->Velocity()), 0.05f);
}

// Someone else's turn must be neither undone at once nor left standing. The first check fails if
// the agent snaps round, the second if it does not turn back within two seconds.
TEST_F(NavMeshAgentTest, TurnedAwayBySomeoneElseItTurnsBackAtItsOwnRate) {
    ASSERT_TRUE(walker->SetDestination(kNorth));
    Run(0.8);
    SceneObject& body = walker->GameObject();
    const Vector3 v = walker->Velocity();
    ASSERT_GT(glm::length(v), 0.9f * walker->speed);
    // Turned to face back the way it came.
    body.SetRotation(glm::angleAxis(std::atan2(-v.x, -v.z), Vector3(0.0f, 1.0f, 0.0f)));
    // A few frames on (a crowd step among them) it has turned only a few degrees.
    for (int k = 0; k < 3; ++k) world.Step(kFrame);
    // Below -0.9 the body is still within about 26 degrees of facing backwards, although it goes
    // on walking its old way.
    EXPECT_LT(glm::dot(body.Forward(), glm::normalize(walker->Velocity())), -0.9f) << "snapped round";
    bool facesItsWay = false;
    for (double t = 0.0; t < 2.0 && !facesItsWay; t += kFrame) {
        world.Step(kFrame);
        // Above 0.95 is within about 18 degrees of the walking direction.
        facesItsWay = glm::dot(body.Forward(), glm::normalize(walker->Velocity())) > 0.95f;
    }
    EXPECT_TRUE(facesItsWay);
}

// Uses one idle agent and one already walking, since a refusal must neither give the first a
// destination nor disturb that of the second.
TEST_F(NavMeshAgentTest, DestinationOffTheMeshIsRefusedAndChangesNothing) {
    const Vector3 offMesh[] = {
        {2, 0, 11.5f},  // past the floor's edge by more than the snap reach
        {2, 3, 2},      // high above the floor
        {2, -2, 2},     // well below the floor
        {40, 0, 40},    // nowhere near
    };
    // At x = 9 it is east of the wall's end, so its way north is straight through the gap.
    NavMeshAgent* busy = Agent({9, 0, 2});
    ASSERT_TRUE(busy->IsOnNavMesh());
    ASSERT_TRUE(busy->SetDestination({9, 0, 8}));
    const Vector3 busyGoal = busy->Destination();
    const Vector3 idleAt = walker->GameObject().Position();

    for (const Vector3& p : offMesh) {
        EXPECT_FALSE(walker->SetDestination(p)) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_FALSE(busy->SetDestination(p)) << p.x << ", " << p.y << ", " << p.z;
    }
    Run(1.0);
    EXPECT_FALSE(walker->HasPath());
    EXPECT_FALSE(walker->PathPending());
    // Without a path the distance is infinite rather than zero, so a test for being close enough
    // cannot mistake an idle agent for one that has arrived.
    EXPECT_EQ(walker->RemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_LT(glm::distance(walker->GameObject().Position(), idleAt), 1e-3f);
    EXPECT_EQ(busy->Destination(), busyGoal);
    EXPECT_GT(busy->GameObject().Position().z, 2.5f);  // still on its way
}

// Stopping keeps the path, so setting it back to false is enough to walk on; no destination is
// given a second time.
TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPlaceAndPathThenWalksOnWhenResumed) {
    ASSERT_TRUE(walker->SetDestination({9, 0, 2}));
    Run(0.5);
    walker->SetStopped(true);
    const Vector3 heldAt = walker->GameObject().Position();
    // Shows the agent had really set off, otherwise holding its place would be no achievement.
    EXPECT_GT(glm::distance(heldAt, kSouth), 0.3f);
    Run(1.0);
    EXPECT_TRUE(walker->IsStopped());
    EXPECT_EQ(walker->Velocity(), Vector3(0.0f));
    EXPECT_LT(glm::distance(walker->GameObject().Position(), heldAt), 1e-3f);
    EXPECT_TRUE(walker->HasPath());

    walker->SetStopped(false);
    RunUntilArrived(*walker, 5.0);
    EXPECT_LT(glm::distance(walker->GameObject().Position(), Vector3(9, 0, 2)), 0.1f);
}

// Disabling takes the agent out of the crowd but leaves the component's fields alone. Enabling
// puts it back in with those fields, at the place where its object is by then.
TEST_F(NavMeshAgentTest, DisabledAgentStaysPutKeepsItsSettingsAndReentersWhereItsObjectIs) {
    walker->speed = 1.5f;
    walker->stoppingDistance = 0.5f;
    ASSERT_TRUE(walker->SetDestination({9, 0, 2}));
    Run(0.5);
    walker->SetEnabled(false);
    const Vector3 leftAt = walker->GameObject().Position();
    EXPECT_GT(leftAt.x, kSouth.x + 0.3f);

    EXPECT_FALSE(walker->IsOnNavMesh());
    EXPECT_FALSE(walker->SetDestination({9, 0, 2}));
    EXPECT_FALSE(walker->Warp({3, 0, 3}));
    // The walker is the only agent in this scene, so the count has to drop to zero.
    EXPECT_EQ(nav.AgentCount(), 0);
    Run(1.0);
    EXPECT_EQ(walker->GameObject().Position(), leftAt);
    EXPECT_EQ(walker->Velocity(), Vector3(0.0f));
    EXPECT_EQ(walker->speed, 1.5f);
    EXPECT_EQ(walker->stoppingDistance, 0.5f);

    // Moving the object directly works here because the agent is disabled; an enabled one would be
    // put back on the next step.
    walker->GameObject().SetPosition({2, 0, 3});
    walker->SetEnabled(true);
    ASSERT_TRUE(walker->IsOnNavMesh());
    EXPECT_FALSE(walker->HasPath());  // the destination went with the disabling
    EXPECT_LT(glm::distance(walker->GameObject().Position(), Vector3(2, 0, 3)), 1e-3f);
    ASSERT_TRUE(walker->SetDestination({9, 0, 3}));
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        world.Step(kFrame);
        fastest = std::max(fastest, glm::length(walker->Velocity()));
    }
    // The bounds show that the speed set before disabling is also the one the crowd walks it at
    // afterwards, and not merely a number still sitting in the field.
    EXPECT_LE(fastest, 1.5f + 1e-3f);
    EXPECT_GT(fastest, 1.4f);
    // Halted short by its stopping distance.
    EXPECT_NEAR(glm::distance(walker->GameObject().Position(), Vector3(9, 0, 3)), 0.5f, 0.1f);

    // Being held is the crowd's state, not a setting: enabling again is a fresh start.
    walker->SetStopped(true);
    walker->SetEnabled(false);
    walker->SetEnabled(true);
    EXPECT_FALSE(walker->IsStopped());
}

// The fields are simply written, with no call to announce the change, so the agent has to notice
// them by itself during the following steps.
TEST_F(NavMeshAgentTest, FieldsEditedMidWalkTakeEffectAndKeepTheDestination) {
    const Vector3 goal(9, 0, 2);
    ASSERT_TRUE(walker->SetDestination(goal));
    Run(0.5);
    walker->speed = 1.0f;
    walker->radius = 0.4f;  // the crowd only takes this on entry: the agent is put back in
    Run(0.5);
    EXPECT_LT(glm::distance(walker->Destination(), goal), 0.1f);
    // Starts from zero only now, half a second after the change, so the faster walking from before
    // is not counted.
    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.Step(kFrame);
        fastest = std::max(fastest, glm::length(walker->Velocity()));
    }
    EXPECT_LE(fastest, 1.0f + 1e-3f);
    EXPECT_GT(fastest, 0.9f);
    walker->stoppingDistance = 2.0f;
    Run(8.0);
    // The goal is at x = 9, so a stopping distance set in mid-walk has to bring the agent to rest
    // around x = 7.
    EXPECT_NEAR(glm::distance(walker->GameObject().Position(), goal), 2.0f, 0.2f);
}

// The world goes on being stepped while the time scale is zero, so the agent has to follow game
// time and not the number of steps. Neither position nor facing may change by even a rounding
// error.
TEST_F(NavMeshAgentTest, PausedGameTimeHoldsAgents) {
    ASSERT_TRUE(walker->SetDestination({9, 0, 2}));
    Run(0.5);
    world.GetTime().timeScale = 0.0f;
    const Vector3 pausedAt = walker->GameObject().Position();
    const Quaternion facing = walker->GameObject().Rotation();
    Run(1.0);
    EXPECT_EQ(walker->GameObject().Position(), pausedAt);
    EXPECT_EQ(walker->GameObject().Rotation(), facing);

    world.GetTime().timeScale = 1.0f;
    Run(0.5);
    // It sets off again by itself: the pause leaves the destination in place.
    EXPECT_GT(walker->GameObject().Position().x, pausedAt.x + 0.5f);
}

// While an agent is enabled its position comes from the crowd and is written to the object on each
// step. A SetPosition from elsewhere is therefore lost on the next step, and Warp is the way to
// move it.
TEST_F(NavMeshAgentTest, AgentOwnsItsObjectsPositionUnlessWarped) {
    walker->GameObject().SetPosition({6, 0, 3});
    world.Step(kFrame);
    EXPECT_LT(glm::distance(walker->GameObject().Position(), kSouth), 1e-3f);

    ASSERT_TRUE(walker->SetDestination({9, 0, 2}));
    EXPECT_TRUE(walker->Warp({3, 0, 8}));
    EXPECT_FALSE(walker->HasPath());  // a warp drops the destination
    // The step matters: it shows that the crowd itself has taken over the new place and does not
    // pull the object back to the old one.
    world.Step(kFrame);
    EXPECT_LT(glm::distance(walker->GameObject().Position(), Vector3(3, 0, 8)), 1e-3f);

    EXPECT_FALSE(walker->Warp({40, 0, 40}));
    world.Step(kFrame);
    EXPECT_LT(glm::distance(walker->GameObject().Position(), Vector3(3, 0, 8)), 1e-3f);
}

// An agent that starts out too far from the mesh is not in the crowd and cannot be sent anywhere,
// but a warp to a point on the mesh lets it in, after which it behaves like any other.
TEST_F(NavMeshAgentTest, AgentOffTheMeshCanBeWarpedOntoIt) {
    NavMeshAgent* stray = Agent({30, 0, 30});
    EXPECT_FALSE(stray->IsOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({5, 0, 2}));
    EXPECT_EQ(stray->RemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(stray->Warp({5, 0, 2}));
    EXPECT_TRUE(stray->IsOnNavMesh());
    EXPECT_TRUE(stray->SetDestination({5, 0, 4}));
}

// The mask has one bit per area: 1 << 0 admits area 0, the main floor, and 1 << 1 admits area 1,
// the strip from x = 10 to 12. It limits destinations and warps as well as where an agent may
// enter.
TEST_F(NavMeshAgentTest, AreaMaskKeepsAgentsToTheirAreas) {
    Floor({11, 0, 5}, {2, 0.2f, 10}, 0.0f, 1);  // a staff-only strip east of the floor
    NavMeshAgent* customer = Agent({9, 0, 2});
    customer->areaMask = 1 << 0;
    NavMeshAgent* staff = Agent({11, 0, 2});
    staff->areaMask = 1 << 1;
    // The strip was added after the scene had loaded, so the mesh has to be built again before it
    // includes the new area.
    ASSERT_TRUE(nav.Rebuild(world));
    ASSERT_TRUE(customer->IsOnNavMesh());
    ASSERT_TRUE(staff->IsOnNavMesh());

    EXPECT_FALSE(customer->SetDestination({11, 0, 8}));
    EXPECT_TRUE(walker->SetDestination({11, 0, 8}));  // no mask: anywhere
    EXPECT_FALSE(staff->Warp({9, 0, 8}));
    ASSERT_TRUE(staff->SetDestination({11, 0, 8}));
    RunUntilArrived(*staff, 5.0);
    EXPECT_LT(glm::distance(staff->GameObject().Position(), Vector3(11, 0, 8)), 0.1f);
    EXPECT_GT(staff->GameObject().Position().x, 10.0f);
}

// Scripts find fields and methods by their names as strings, so renaming one still compiles but
// breaks its callers. This test is what notices.
TEST_F(NavMeshAgentTest, ScriptsStopAndSpeedUpAgentsByName) {
    const TypeInfo& type = TypeOf<NavMeshAgent>();
    for (const char* field : {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height",
                              "areaMask", "autoBraking"}) {
        EXPECT_NE(type.FindField(field), nullptr) << field;
    }
    Value result;
    std::string error;
    const Value yes[] = {Value(true)};
    ASSERT_TRUE(walker->CallMethod("SetStopped", yes, result, error)) << error;
    EXPECT_TRUE(walker->IsStopped());
    const Value fast[] = {Value(5.0f)};
    ASSERT_TRUE(walker->CallMethod("SetSpeed", fast, result, error)) << error;
    // The call has to change the same field that code writes directly, so that there is only one
    // speed.
    EXPECT_EQ(walker->speed, 5.0f);
    ASSERT_TRUE(walker->CallMethod("RemainingDistance", {}, result, error)) << error;
    // std::get throws if the result holds another type, so this also checks that the method hands
    // back a float.
    EXPECT_EQ(std::get<float>(result), std::numeric_limits<float>::infinity());
}

// The two bad values are handled differently: a negative speed is replaced and the agent could go
// on, while a radius over the crowd's limit keeps it off the mesh.
TEST_F(NavMeshAgentTest, OutOfRangeSettingsAreNamedAndReplaced) {
    log.SetCapture(true);
    SceneObject* o = world.CreateObject("Odd");
    o->SetPosition({3, 0, 2});
    // Kept inactive while the fields are filled in, so the component first comes to life with the
    // bad values already there. Capturing starts earlier still, so no message is missed.
    o->SetActive(false);
    auto* odd = o->AddComponent<NavMeshAgent>();
    odd->speed = -2.0f;
    odd->radius = 0.9f;  // over the crowd's 0.6 m
    o->SetActive(true);
    EXPECT_TRUE(log.CapturedContains("NavMeshAgent on 'Odd': speed"));
    EXPECT_EQ(odd->speed, 3.5f);
    EXPECT_TRUE(log.CapturedContains("radius 0.90 m is over the crowd's limit"));
    EXPECT_FALSE(odd->IsOnNavMesh());
}

}  // namespace
}  // namespace lh
