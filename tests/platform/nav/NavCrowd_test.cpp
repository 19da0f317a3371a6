// Crowd agents on the test level: destinations on and off the mesh, arriving, stopping, warping, disabling.
#include "platform/nav/NavCrowd.h"

#include "tests/platform/nav/NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

namespace lh {
namespace {

using namespace navtest;

// Stored as a float, this comes out a hair above one sixtieth. Run() truncates its division by it,
// so a run can be one frame short of its nominal length; step counts below allow for that.
constexpr float kFrame = 1.0f / 60.0f;  // s

// The mesh is built once and shared by the whole suite, while each test gets a crowd of its own.
// Tests may therefore fill, grow or disturb the crowd freely, but the mesh is only handed out
// const.
class NavCrowdTest : public ::testing::Test {
  protected:
    // A fatal assertion returns from this function at once, so a failed build reports its error
    // and nothing is moved into _mesh.
    static void SetUpTestSuite() {
        NavMeshBuildResult result = BuildLevel();
        ASSERT_TRUE(result.Ok()) << result.error;
        _mesh = std::move(result.mesh);
    }
    // Frees the mesh after the last test, when the fixtures and the crowds they held are already
    // gone.
    static void TearDownTestSuite() { _mesh.reset(); }

    // GoogleTest makes a new fixture object for each test, so agent counts, capacity and step
    // counters start afresh every time.
    void SetUp() override { _crowd = std::make_unique<NavCrowd>(*_mesh); }

    NavCrowd& Crowd() { return *_crowd; }
    static const NavMesh& Mesh() { return *_mesh; }

    // Steps the crowd in whole frames of kFrame, never in one long update, so that seconds of
    // walking go through the same updates as in play. A length under one frame does nothing.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) _crowd->Update(kFrame);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
    // test carries on with a default id, which the crowd does not contain, so later calls on it
    // fail too.
    NavAgentId Spawn(glm::vec3 at, const NavAgentParams& params = {}) {
        const std::optional<NavAgentId> id = _crowd->AddAgent(at, params);
        EXPECT_TRUE(id.has_value());
        return id.value_or(NavAgentId{});
    }

  private:
    // Being inline, the static member is defined right here and needs no separate definition
    // outside the class.
    static inline std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
};

// kStart and kBeyondWall are 6 m apart in a straight line but more than 11 m on foot; kNearby is
// 1.5 m from kStart with no wall between them.
const glm::vec3 kStart(2, 0, 2);
const glm::vec3 kBeyondWall(2, 0, 8);  // reached only through the doorway
const glm::vec3 kNearby(2, 0, 3.5f);

// Tries the refusal on two agents, because there are two things to leave alone: an agent without a
// destination must not gain one, and an agent under way must not lose or change the one it has.
TEST_F(NavCrowdTest, OffMeshDestinationIsRefusedAndChangesNothing) {
    const glm::vec3 offMesh[] = {
        {2, 0, 11},   // past the floor's edge by more than the snap reach
        {2, 3, 2},    // high above the floor
        {40, 0, 40},  // nowhere near
    };
    const NavAgentId idle = Spawn(kStart);
    const NavAgentId walking = Spawn({3, 0, 2});
    ASSERT_TRUE(Crowd().SetDestination(walking, {3, 0, 3.5f}));
    for (const glm::vec3& point : offMesh) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << ", " << point.z);
        EXPECT_FALSE(Crowd().SetDestination(idle, point));
        EXPECT_FALSE(Crowd().SetDestination(walking, point));
    }
    // Checked before any update runs, so this is what the refused calls themselves left behind and
    // not something a later step tidied up.
    EXPECT_FALSE(Crowd().Destination(idle).has_value());
    ASSERT_TRUE(Crowd().Destination(walking).has_value());
    EXPECT_LT(glm::distance(*Crowd().Destination(walking), glm::vec3(3, 0, 3.5f)), 0.01f);

    // Long enough for the 1.5 m walk. It would also bring out a refused request that had been
    // quietly queued, since the idle agent would then have moved.
    Run(3.0f);
    EXPECT_LT(glm::distance(Crowd().Position(idle), kStart), 0.01f);
    EXPECT_FALSE(Crowd().HasPath(idle));
    // The walker still went where it was first sent.
    EXPECT_LT(glm::distance(Crowd().Position(walking), glm::vec3(3, 0, 3.5f)), 0.1f);
}

// Follows one walk from request to rest. The path is not there when SetDestination returns: until
// updates have planned it the agent is pending, has no path and reports kNoPath as its distance.
TEST_F(NavCrowdTest, AgentReachesDestinationAsRemainingDistanceFallsToZero) {
    NavAgentParams params;
    params.speed = 2.0f;
    const NavAgentId agent = Spawn(kStart, params);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    EXPECT_TRUE(Crowd().PathPending(agent));
    EXPECT_FALSE(Crowd().HasPath(agent));
    EXPECT_EQ(Crowd().RemainingDistance(agent), NavCrowd::kNoPath);

    // Gives planning up to 30 frames, half a second, and stops at the first one with a path, so
    // the distance is compared while nearly the whole route is still ahead.
    for (int i = 0; i < 30 && !Crowd().HasPath(agent); ++i) Crowd().Update(kFrame);
    ASSERT_TRUE(Crowd().HasPath(agent));
    // Measured round by the doorway, not straight through the wall.
    const float planned = Mesh().FindPath(Crowd().Position(agent), kBeyondWall).Length();
    EXPECT_NEAR(Crowd().RemainingDistance(agent), planned, 0.3f);
    // The straight line is only 6 m, so a figure above 11 m can only come from measuring along the
    // way round.
    EXPECT_GT(Crowd().RemainingDistance(agent), 11.0f);

    float previous = Crowd().RemainingDistance(agent);
    float fastest = 0.0f;
    // 20 seconds of frames, far more than a route of this length takes at 2 m/s, so the checks
    // after the loop see the agent at rest.
    for (int i = 0; i < 20 * 60; ++i) {
        Crowd().Update(kFrame);
        const float remaining = Crowd().RemainingDistance(agent);
        // Frame by frame the distance may wobble up by 5 cm at most. At 2 m/s a frame covers about
        // 3.3 cm, so the slack is only a little more than one frame's walk.
        EXPECT_LE(remaining, previous + 0.05f) << "frame " << i;
        previous = remaining;
        fastest = std::max(fastest, glm::length(Crowd().Velocity(agent)));
    }
    EXPECT_LT(Crowd().RemainingDistance(agent), 0.05f);
    EXPECT_LT(glm::distance(Crowd().Position(agent), kBeyondWall), 0.1f);
    // The two bounds together show that the speed setting is really used: the peak has to lie
    // between 1.8 and 2.01 m/s.
    EXPECT_LE(fastest, params.speed + 0.01f);
    EXPECT_GT(fastest, params.speed * 0.9f);
}

// The agent has to come to rest between 0.7 and 1.0 m from the end, so halting much too early
// fails just as overrunning does. It keeps its path while it stands there, so HasPath alone does
// not mean an agent is still walking.
TEST_F(NavCrowdTest, StoppingDistanceHaltsShortOfTheDestination) {
    NavAgentParams params;
    params.stoppingDistance = 1.0f;
    const NavAgentId agent = Spawn(kStart, params);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    Run(20.0f);
    EXPECT_LE(Crowd().RemainingDistance(agent), 1.0f);
    EXPECT_GT(Crowd().RemainingDistance(agent), 0.7f);
    EXPECT_LT(glm::length(Crowd().Velocity(agent)), 0.01f);
    EXPECT_TRUE(Crowd().HasPath(agent));
}

// Stop is a pause, not a cancellation: path and remaining distance survive it, and Resume needs no
// new destination.
TEST_F(NavCrowdTest, StopHoldsStillAndResumeCarriesOn) {
    const NavAgentId agent = Spawn(kStart);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    Run(1.0f);
    // Makes sure the agent is well under way first; stopping one that was hardly moving would
    // prove nothing.
    ASSERT_GT(glm::length(Crowd().Velocity(agent)), 0.5f);

    ASSERT_TRUE(Crowd().Stop(agent));
    EXPECT_TRUE(Crowd().IsStopped(agent));
    // No update has run since Stop, so the velocity has to be cleared by the call itself and not
    // by braking over the next steps.
    EXPECT_EQ(Crowd().Velocity(agent), glm::vec3(0.0f));
    const glm::vec3 heldAt = Crowd().Position(agent);
    const float remaining = Crowd().RemainingDistance(agent);
    Run(2.0f);
    EXPECT_LT(glm::distance(Crowd().Position(agent), heldAt), 1e-4f);
    EXPECT_EQ(Crowd().Velocity(agent), glm::vec3(0.0f));
    EXPECT_TRUE(Crowd().HasPath(agent));
    // Standing still must not eat into the route, nor may the route be planned anew to a different
    // length.
    EXPECT_NEAR(Crowd().RemainingDistance(agent), remaining, 1e-3f);

    ASSERT_TRUE(Crowd().Resume(agent));
    EXPECT_FALSE(Crowd().IsStopped(agent));
    Run(15.0f);
    EXPECT_LT(glm::distance(Crowd().Position(agent), kBeyondWall), 0.1f);
}

// A warp either succeeds completely, with the new position readable before the next update and the
// old path dropped, or fails and leaves both position and path as they were.
TEST_F(NavCrowdTest, WarpMovesAtOnceOrNotAtAll) {
    const NavAgentId agent = Spawn(kStart);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    Run(0.5f);

    const glm::vec3 before = Crowd().Position(agent);
    // 3 m above the floor, the same kind of point that SetDestination refuses.
    EXPECT_FALSE(Crowd().Warp(agent, {2, 3, 2}));
    // Compared exactly, since a refused warp has no reason to touch the position at all.
    EXPECT_EQ(Crowd().Position(agent), before);
    EXPECT_TRUE(Crowd().HasPath(agent));

    const glm::vec3 target(8, 0, 8);
    ASSERT_TRUE(Crowd().Warp(agent, target));
    EXPECT_LT(glm::distance(Crowd().Position(agent), target), 0.01f);
    EXPECT_FALSE(Crowd().HasPath(agent));
    Run(1.0f);
    // It arrives standing, not still heading for the old destination.
    EXPECT_LT(glm::distance(Crowd().Position(agent), target), 0.01f);
}

// A disabled agent keeps its id, position and parameters but takes no part in the crowd: it does
// not move, cannot be sent anywhere and is not in anyone's way.
TEST_F(NavCrowdTest, DisabledAgentStaysPutAndKeepsItsSettings) {
    NavAgentParams params;
    params.speed = 2.5f;
    params.stoppingDistance = 0.25f;
    const NavAgentId agent = Spawn(kStart, params);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    Run(0.5f);

    ASSERT_TRUE(Crowd().Disable(agent));
    EXPECT_FALSE(Crowd().IsEnabled(agent));
    const glm::vec3 leftAt = Crowd().Position(agent);
    Run(2.0f);
    EXPECT_EQ(Crowd().Position(agent), leftAt);
    EXPECT_EQ(Crowd().Velocity(agent), glm::vec3(0.0f));
    // kNearby is a good destination, so the refusal comes from the agent being disabled and not
    // from the point.
    EXPECT_FALSE(Crowd().SetDestination(agent, kNearby));

    // Someone else can walk straight through the spot.
    const NavAgentId other = Spawn({leftAt.x, 0, leftAt.z - 1.0f});
    // The goal lies 1 m past the disabled agent on a line straight through it, so the other would
    // have to push by or stop if the spot still counted as taken.
    ASSERT_TRUE(Crowd().SetDestination(other, {leftAt.x, 0, leftAt.z + 1.0f}));
    Run(2.0f);
    EXPECT_LT(glm::distance(Crowd().Position(other), glm::vec3(leftAt.x, 0, leftAt.z + 1.0f)), 0.1f);

    // By now the other agent has gone on to its goal 1 m away, which leaves the spot free to come
    // back to.
    ASSERT_TRUE(Crowd().Enable(agent));
    EXPECT_LT(glm::distance(Crowd().Position(agent), leftAt), 0.01f);
    const std::optional<NavAgentParams> kept = Crowd().Params(agent);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->speed, 2.5f);
    EXPECT_EQ(kept->stoppingDistance, 0.25f);
    EXPECT_TRUE(Crowd().SetDestination(agent, kNearby));
}

// Changes the speed once before the path is planned and once in mid-walk; both must take hold
// without a new destination. In these two seconds the agent covers at most about 3.5 m of a route
// of over 11 m, so it is not yet braking when it is measured.
TEST_F(NavCrowdTest, SetSpeedChangesHowFastAnAgentWalks) {
    const NavAgentId agent = Spawn(kStart);
    ASSERT_TRUE(Crowd().SetDestination(agent, kBeyondWall));
    ASSERT_TRUE(Crowd().SetSpeed(agent, 0.5f));
    Run(1.0f);
    EXPECT_NEAR(glm::length(Crowd().Velocity(agent)), 0.5f, 0.01f);
    ASSERT_TRUE(Crowd().SetSpeed(agent, 3.0f));
    Run(1.0f);
    EXPECT_NEAR(glm::length(Crowd().Velocity(agent)), 3.0f, 0.05f);
}

// Takes a walker through standing, walking, held and arrived, and checks in each state whether the
// crowd did its work or skipped it. A second agent stands by throughout, since somebody merely
// being present must not keep the crowd stepping.
TEST_F(NavCrowdTest, CrowdStepsOnlyWhileSomeoneMoves) {
    NavAgentParams params;
    params.stoppingDistance = 0.05f;
    const NavAgentId walker = Spawn(kStart, params);
    Spawn(kNearby, params);
    // The crowd steps at its own rate, whatever the frame rate: over half a second, the steps it took and
    // the ones it skipped.
    struct Steps {
        int taken;
        int skipped;
    };
    // The crowd's counters run on from its creation, so each stretch is measured as the difference
    // between two readings.
    const auto over = [&](float seconds) {
        const Steps before{Crowd().Steps(), Crowd().IdleUpdates()};
        Run(seconds);
        return Steps{Crowd().Steps() - before.taken, Crowd().IdleUpdates() - before.skipped};
    };
    // How many steps fit into half a second, rounded down. The checks accept one fewer, because
    // the frames of a run need not line up with the step boundaries.
    const int steps = static_cast<int>(0.5f / NavCrowd::kStepSeconds);
    const auto expectIdle = [&](const char* when) {
        const Steps s = over(0.5f);
        // Exact, unlike the skipped count: a single step taken while nobody moves is already a
        // failure.
        EXPECT_EQ(s.taken, 0) << when;
        EXPECT_GE(s.skipped, steps - 1) << when;
    };
    expectIdle("nobody sent anywhere");

    ASSERT_TRUE(Crowd().SetDestination(walker, {8, 0, 2}));
    const Steps walking = over(0.5f);
    // This stretch starts right at SetDestination, so an agent whose path is still to be planned
    // has to count as a reason to step as well.
    EXPECT_EQ(walking.skipped, 0);
    EXPECT_GE(walking.taken, steps - 1);
    // Between steps the walker glides on as the last step moved it; every step the crowd picks it up.
    const glm::vec3 a = Crowd().Position(walker);
    Crowd().Update(kFrame);
    const glm::vec3 b = Crowd().Position(walker);
    Crowd().Update(kFrame);
    const glm::vec3 c = Crowd().Position(walker);
    EXPECT_GT(glm::distance(a, b), 0.01f);
    EXPECT_GT(glm::distance(b, c), 0.01f);
    // Neighbouring frames must move the walker by nearly the same amount. Moving it only on crowd
    // steps would show up as a frame without movement or as one long jump.
    EXPECT_LT(std::abs(glm::distance(a, b) - glm::distance(b, c)), 0.01f);

    ASSERT_TRUE(Crowd().Stop(walker));
    const glm::vec3 heldAt = Crowd().Position(walker);
    // Measured straight after Stop, so a held agent must not need even one more step to settle.
    expectIdle("the walker stopped");
    EXPECT_EQ(Crowd().Position(walker), heldAt);
    ASSERT_TRUE(Crowd().Resume(walker));
    Run(6.0f);
    // Fatal, because the idle check after it means nothing if the walker is still on its way.
    ASSERT_LT(glm::distance(Crowd().Position(walker), glm::vec3(8, 0, 2)), 0.1f);
    // Arrived and come to rest: nothing left to step.
    expectIdle("the walker arrived");
}

// Adds agents until the crowd has to enlarge itself, with one agent walking and another waiting
// for its path at that very moment, and checks that both carry on as if nothing had happened.
TEST_F(NavCrowdTest, GrowingTheCrowdKeepsEveryoneAsTheyWere) {
    const NavAgentId walker = Spawn(kStart);
    const glm::vec3 planFrom(1, 0, 4);
    const glm::vec3 planTo(3, 0, 9);
    const NavAgentId planner = Spawn(planFrom);
    ASSERT_TRUE(Crowd().SetDestination(walker, kBeyondWall));
    Run(1.0f);
    ASSERT_TRUE(Crowd().HasPath(walker));
    // Standing out of everyone's way: on the side strip and along the south room's far edge.
    std::vector<glm::vec3> standing;
    // Two columns 0.7 m apart. Rows 0 to 6 run from z = 0.6 to 4.5 and rows 7 to 13 from 5.6 to
    // 9.5, so nobody is put where the wall runs between the rooms.
    for (int k = 0; k < 28; ++k) {
        const int row = k / 2;  // seven each side of the wall
        const float z =
            row < 7 ? 0.6f + 0.65f * static_cast<float>(row) : 5.6f + 0.65f * static_cast<float>(row - 7);
        standing.emplace_back(10.6f + 0.7f * static_cast<float>(k % 2), 0.0f, z);
    }
    for (int k = 0; k < 8; ++k) standing.emplace_back(3.0f + 0.8f * static_cast<float>(k), 0.0f, 0.6f);
    std::vector<NavAgentId> standers;
    const int room = Crowd().Capacity();
    // 28 and 8 standers plus the walker and the planner make 38 agents. If the crowd had room for
    // all of them from the start it would never grow, and the test would check nothing.
    ASSERT_LT(room, static_cast<int>(standing.size()) + 2);
    for (const glm::vec3& at : standing) {
        // True once only: the next agent raises the capacity above room, and the count has then
        // moved past it.
        if (Crowd().AgentCount() == room) {
            // The last moment before it grows: one walking, one whose path is still to be planned.
            ASSERT_TRUE(Crowd().SetDestination(planner, planTo));
            ASSERT_TRUE(Crowd().PathPending(planner));
            const glm::vec3 at0 = Crowd().Position(walker);
            const glm::vec3 v0 = Crowd().Velocity(walker);
            const float left0 = Crowd().RemainingDistance(walker);
            standers.push_back(Spawn(at));
            ASSERT_GT(Crowd().Capacity(), room);
            // No update runs between the two readings, so position and velocity must match
            // exactly; any difference comes from the growing.
            EXPECT_EQ(Crowd().Position(walker), at0);
            EXPECT_EQ(Crowd().Velocity(walker), v0);
            EXPECT_TRUE(Crowd().HasPath(walker));
            EXPECT_NEAR(Crowd().RemainingDistance(walker), left0, 1e-4f);
            EXPECT_TRUE(Crowd().PathPending(planner));
            // The stander for this spot was added inside the branch, so the common line below must
            // not add a second one there.
            continue;
        }
        standers.push_back(Spawn(at));
    }
    // Replaces the spots asked for with those the agents really got, so the last check measures
    // drift during the run and not how they were placed.
    for (std::size_t k = 0; k < standers.size(); ++k) standing[k] = Crowd().Position(standers[k]);
    Run(15.0f);
    EXPECT_LT(glm::distance(Crowd().Position(walker), kBeyondWall), 0.1f);
    EXPECT_LT(glm::distance(Crowd().Position(planner), planTo), 0.1f);
    for (std::size_t k = 0; k < standers.size(); ++k)
        EXPECT_LT(glm::distance(Crowd().Position(standers[k]), standing[k]), 0.1f) << k;
}

// A new agent is added after the removal, so the old id must be refused even if its place in the
// crowd has been taken over. Removing twice also has to fail, and must not cost the second agent
// its place.
TEST_F(NavCrowdTest, RemovedAgentsIdsGoStale) {
    const NavAgentId first = Spawn(kStart);
    ASSERT_TRUE(Crowd().RemoveAgent(first));
    const NavAgentId second = Spawn(kNearby);
    EXPECT_FALSE(Crowd().Contains(first));
    EXPECT_FALSE(Crowd().Contains(NavAgentId{}));
    EXPECT_FALSE(Crowd().SetDestination(first, kBeyondWall));
    EXPECT_FALSE(Crowd().RemoveAgent(first));
    EXPECT_TRUE(Crowd().Contains(second));
    EXPECT_EQ(Crowd().AgentCount(), 1);
}

// The limit counts enabled agents only. Disabling one lets a new one in, and the disabled one then
// cannot come back, because its place is gone.
TEST_F(NavCrowdTest, HoldsAFullCrowdOfEnabledAgents) {
    static_assert(NavCrowd::kDefaultMaxAgents >= 512);
    std::vector<NavAgentId> agents;
    for (int i = 0; i < NavCrowd::kDefaultMaxAgents; ++i) {
        // 32 to a row, from x = 0.5 to 8.87, with rows 0.36 m apart. They may stand this close
        // because the test never updates the crowd; it is only about how many are admitted.
        const std::optional<NavAgentId> id = Crowd().AddAgent(
            {0.5f + 0.27f * static_cast<float>(i % 32), 0, 0.5f + 0.36f * static_cast<float>(i / 32)});
        ASSERT_TRUE(id.has_value()) << i;
        agents.push_back(*id);
    }
    EXPECT_FALSE(Crowd().AddAgent(kStart).has_value());
    // Disabled agents make room.
    ASSERT_TRUE(Crowd().Disable(agents.front()));
    EXPECT_TRUE(Crowd().AddAgent(kStart).has_value());
    EXPECT_FALSE(Crowd().Enable(agents.front()));
}

// A 120 m hall with screens standing out from either wall in turn, every 6 m: a route down it winds
// through far more polygons than a walker is handed at once.
NavMeshBuildResult BuildSlalom() {
    NavMeshBuilder builder;
    builder.AddFloorRectangle({0.0f, 0.0f}, {120.0f, 6.0f}, 0.0f);
    // 19 screens, from x = 6 to x = 114. Odd ones cover z = 0 to 3.5 and even ones z = 2.5 to 6,
    // so neighbours overlap by 1 m and no straight line leads down the hall.
    for (int k = 1; k < 20; ++k) {
        const float x = 6.0f * static_cast<float>(k);
        const bool south = k % 2 != 0;
        builder.AddObstacleBox({x - 0.1f, 0.0f, south ? 0.0f : 2.5f}, {x + 0.1f, 2.5f, south ? 3.5f : 6.0f});
    }
    return builder.Build();
}

// The parameter is the stopping distance in metres.
class NavCrowdLongRouteTest : public ::testing::TestWithParam<float> {};

// However far it goes, a walker keeps its pace round every bend, its remaining distance is the whole
// route's, and it halts short of the end only by its stopping distance (which is longer here than what
// it is handed of its route at a time).
TEST_P(NavCrowdLongRouteTest, IsWalkedAtAnEvenPaceMeasuredWholeAndEndedWhereItEnds) {
    NavMeshBuildResult built = BuildSlalom();
    ASSERT_TRUE(built.Ok()) << built.error;
    NavCrowd crowd(*built.mesh);
    NavAgentParams params;
    params.speed = 2.0f;
    params.stoppingDistance = GetParam();
    const glm::vec3 from(1, 0, 3);
    const glm::vec3 to(119, 0, 3);
    const std::optional<NavAgentId> agent = crowd.AddAgent(from, params);
    ASSERT_TRUE(agent.has_value());
    ASSERT_TRUE(crowd.SetDestination(*agent, to));
    // Up to two seconds for planning, more than on the small level, as the route is much longer.
    for (int i = 0; i < 120 && !crowd.HasPath(*agent); ++i) crowd.Update(kFrame);
    ASSERT_TRUE(crowd.HasPath(*agent));
    crowd.Update(kFrame);
    const float planned = built.mesh->FindPath(crowd.Position(*agent), to).Length();
    EXPECT_GT(planned, 120.0f);
    EXPECT_NEAR(crowd.RemainingDistance(*agent), planned, 0.5f);

    float slowest = params.speed;
    float previous = crowd.RemainingDistance(*agent);
    int frames = 0;
    int arrivedAt = -1;
    for (; frames < 120 * 60; ++frames) {
        crowd.Update(kFrame);
        const float remaining = crowd.RemainingDistance(*agent);
        EXPECT_LE(remaining, previous + 0.05f) << "frame " << frames;
        previous = remaining;
        // Leaves out the first second or so, while the walker gathers speed, and the last 2 m
        // before its halting point, while it brakes. What remains is the steady part, where a bend
        // or the handing over of the next stretch must not slow it.
        if (frames > 60 && remaining > params.stoppingDistance + 2.0f)
            slowest = std::min(slowest, glm::length(crowd.Velocity(*agent)));
        if (arrivedAt < 0 && remaining <= params.stoppingDistance + 0.01f) arrivedAt = frames;
        // Goes on for another second after arrival, so the checks below see the walker at rest and
        // would notice it creeping on.
        if (arrivedAt >= 0 && frames > arrivedAt + 60) break;
    }
    // Proves the route was long enough to be handed over in several stretches; without that the
    // even pace would say nothing about the joins.
    EXPECT_GE(crowd.Handovers(), 2);
    EXPECT_GT(slowest, 0.9f * params.speed);
    // At about its top speed all the way.
    ASSERT_GE(arrivedAt, 0);
    // Time at full speed plus 3 s for starting, bends and braking. A 130 m route with an 8 m
    // stopping distance, for example, would have to be done in 122 / 2 + 3 = 64 s.
    EXPECT_LT(static_cast<float>(arrivedAt) * kFrame,
              (planned - params.stoppingDistance) / params.speed + 3.0f);
    EXPECT_LT(glm::length(crowd.Velocity(*agent)), 0.01f);
    EXPECT_LE(crowd.RemainingDistance(*agent), params.stoppingDistance + 0.05f);
    EXPECT_GT(crowd.RemainingDistance(*agent), params.stoppingDistance - 0.35f);
}

// With 0 the walker goes right to the end; with 8 it has to halt while a good part of the route is
// still unwalked.
INSTANTIATE_TEST_SUITE_P(StoppingDistance, NavCrowdLongRouteTest, ::testing::Values(0.0f, 8.0f));

}  // namespace
}  // namespace lh
