// The navigation service: meshes built from markers, rebuilding when walls go, and the queries it answers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/nav/NavSceneFixture.h"

namespace lh {
namespace {

using namespace navtest;

using NavigationServiceTest = NavSceneTest;

TEST_F(NavigationServiceTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        std::optional<Vector3> expected;  // none: nothing within reach
    };
    const Case cases[] = {
        {"on the floor", {2, 0, 2}, 0.1f, Vector3(2, 0, 2)},
        {"above the floor", {2, 0.4f, 2}, 0.5f, Vector3(2, 0, 2)},
        {"just past the edge", {-0.5f, 0, 2}, 1.5f, Vector3(0.3f, 0, 2)},  // 0.3 m: the wall clearance
        {"past the edge, short reach", {-0.5f, 0, 2}, 0.5f, std::nullopt},
        {"far away", {30, 0, 30}, 2.0f, std::nullopt},
    };
    Floor({5, 0, 5}, {10, 0.2f, 10});
    Loaded();
    ASSERT_NE(nav.Mesh(), nullptr);
    for (const Case& c : cases) {
        const Vector3 untouched(-7.0f);
        Vector3 out = untouched;
        EXPECT_EQ(nav.SamplePosition(c.point, c.maxDistance, NavMesh::kAllAreas, out), c.expected.has_value())
            << c.name;
        if (c.expected) {
            EXPECT_LT(glm::distance(out, *c.expected), 0.1f) << c.name;
        } else {
            EXPECT_EQ(out, untouched) << c.name;
        }
    }
}

TEST_F(NavigationServiceTest, WithoutWalkableSurfacesThereIsNoMeshAndNothingInTheWay) {
    Wall({5, 0, 5}, {2, 2, 2});
    NavMeshAgent* agent = Agent({1, 0, 1});
    Loaded();
    EXPECT_EQ(nav.Mesh(), nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({2, 0, 2}));
    Vector3 out(-7.0f);
    EXPECT_FALSE(nav.SamplePosition({1, 0, 1}, 5.0f, NavMesh::kAllAreas, out));
    EXPECT_EQ(out, Vector3(-7.0f));
    EXPECT_TRUE(nav.MoveAlongSurface({4, 0, 5}, {6, 0, 5}, out));
    EXPECT_EQ(out, Vector3(6, 0, 5));
    std::vector<Vector3> corners{{1, 1, 1}};
    EXPECT_FALSE(nav.FindPath({1, 0, 1}, {9, 0, 9}, corners));
    EXPECT_TRUE(corners.empty());
    world.Step(kFrame);  // a frame without a mesh is harmless
    EXPECT_EQ(agent->GameObject().Position(), Vector3(1, 0, 1));
}

TEST_F(NavigationServiceTest, RebuildAfterAWallGoesOpensThePathAndAgentsCarryOn) {
    Floor({5, 0, 5}, {10, 0.2f, 10});
    SceneObject* wall = Wall({5, 0, 5}, {10, 2.5f, 0.2f});  // cuts the floor in two
    NavMeshAgent* agent = Agent({2, 0, 2});
    Loaded();
    const Vector3 north(2, 0, 8);
    std::vector<Vector3> corners;
    EXPECT_FALSE(nav.FindPath({2, 0, 2}, north, corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().z, 5.0f);  // as close as it gets, on this side
    Vector3 slid(0.0f);
    ASSERT_TRUE(nav.MoveAlongSurface({2, 0, 4.5f}, {2, 0, 5.5f}, slid));
    EXPECT_LT(slid.z, 5.0f);
    ASSERT_TRUE(agent->SetDestination(north));
    agent->SetStopped(true);
    Run(0.5);

    world.DestroyImmediate(wall);
    EXPECT_TRUE(nav.Rebuild(world));
    EXPECT_TRUE(nav.FindPath({2, 0, 2}, north, corners));
    EXPECT_EQ(corners.size(), 2u);  // straight across now
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_LT(glm::distance(agent->Destination(), north), 0.1f);
    agent->SetStopped(false);
    RunUntilArrived(*agent, 10.0);
    EXPECT_LT(glm::distance(agent->GameObject().Position(), north), 0.1f);
}

TEST_F(NavigationServiceTest, CarvingMarkerShutsTheGapWhileEnabledAndWalkersWaitThenGoOn) {
    Floor({5, 0, 5}, {10, 0.2f, 10});
    Wall({2.5f, 0, 5}, {5, 2.5f, 0.2f});  // a wall across with a gap from x = 5 to 7
    Wall({8.5f, 0, 5}, {3, 2.5f, 0.2f});
    SceneObject* door = Wall({6, 0, 5}, {2, 2.5f, 0.1f});
    door->GetComponent<NavSurface>()->carve = true;  // shut from the start, before there is a mesh
    NavMeshAgent* agent = Agent({6, 0, 2});
    Loaded();
    EXPECT_EQ(nav.CarvingCount(), 1);
    const Vector3 north(6, 0, 8);
    std::vector<Vector3> corners;
    Run(0.1);
    EXPECT_FALSE(nav.FindPath({6, 0, 2}, north, corners));
    ASSERT_TRUE(agent->SetDestination(north));
    Run(4.0);
    EXPECT_LT(agent->GameObject().Position().z, 5.0f - 0.3f);

    door->SetActive(false);  // opened
    EXPECT_EQ(nav.CarvingCount(), 0);
    Run(0.1);
    EXPECT_TRUE(nav.FindPath({6, 0, 2}, north, corners));
    // The walker planned toward the shut door; it notices the way is open and walks on.
    RunUntilArrived(*agent, 10.0);
    EXPECT_LT(glm::distance(agent->GameObject().Position(), north), 0.1f);

    door->SetActive(true);  // shut again, with the walker on the far side
    Run(0.1);
    EXPECT_FALSE(nav.FindPath({6, 0, 2}, north, corners));
    // A rebuild keeps it shut.
    EXPECT_TRUE(nav.Rebuild(world));
    Run(0.1);
    EXPECT_FALSE(nav.FindPath({6, 0, 2}, north, corners));
}

// Markers placed in all the ways scenes place them, each checked by where the mesh ends up.
TEST_F(NavigationServiceTest, MarkersPlacedAnyWayShapeTheMesh) {
    Floor({10, 0, 10}, {20, 0.2f, 20});
    // A wall turned a quarter turn: it runs along z at x = 5.
    Wall({5, 0, 10}, {8, 2.5f, 0.2f}, 90.0f);
    // A square block turned 45 degrees: its corners reach further along x than its faces.
    Wall({15, 0, 4}, {2, 2, 2}, 45.0f);
    // A 1 m high stage, walkable on top, given as a child of a scaled parent.
    SceneObject* stageParent = world.CreateObject("StageParent");
    stageParent->SetPosition({15, 0, 15});
    stageParent->SetLocalScale({2, 1, 2});
    SceneObject* stage = world.CreateObject("Stage", stageParent);
    stage->SetLocalPosition({0, 0.5f, 0});
    stage->AddComponent<NavSurface>()->size = {2, 1, 2};  // 4 x 4 m once scaled
    // A long wall turned 30 degrees: local +X swings toward -z, so its east end is south of its centre.
    Wall({8, 0, 3}, {8, 2.5f, 0.2f}, 30.0f);
    // Slabs 1 m thick, so only a top face that faces up can be walked: one tipped 10 degrees (a ramp),
    // one turned and mirrored.
    SceneObject* ramp = Floor({25, 0, 5}, {4, 1, 4}, 1.1f);
    ramp->SetLocalEulerAngles({10, 0, 0});
    SceneObject* mirrored = Floor({25, 0, 12}, {4, 1, 4}, 1.1f);
    mirrored->SetLocalEulerAngles({0, 30, 0});
    mirrored->SetLocalScale({-1, 1, 1});
    // A strip in area 2 beside the floor.
    Floor({10, 0, 22}, {20, 0.2f, 4}, 0.0f, 2);
    Loaded();
    ASSERT_NE(nav.Mesh(), nullptr);

    struct Probe {
        const char* name;
        Vector3 point;
        int areaMask;
        bool onMesh;
    };
    const Probe probes[] = {
        {"open floor", {2, 0, 2}, -1, true},
        {"along the turned wall", {5, 0, 7}, -1, false},
        {"beside the turned wall", {5, 0, 15}, -1, true},
        {"at the turned block's corner", {16.2f, 0, 4}, -1, false},
        {"off the turned block's face, diagonally", {16.1f, 0, 5.1f}, -1, true},
        {"east end of the 30-degree wall", {10.6f, 0, 1.5f}, -1, false},
        {"its mirror image across the centre line", {10.6f, 0, 4.5f}, -1, true},
        {"middle of the tipped slab", {25, 1.1f, 5}, -1, true},
        {"middle of the mirrored slab", {25, 1.1f, 12}, -1, true},
        {"stage top", {15, 1, 15}, -1, true},
        {"stage top's far corner, scaled", {16.5f, 1, 16.5f}, -1, true},
        {"floor under the stage", {15, 0, 15}, -1, false},
        {"area 2 strip, any area", {10, 0, 22}, -1, true},
        {"area 2 strip, area 0 only", {10, 0, 22}, 1 << 0, false},
        {"area 2 strip, area 2 only", {10, 0, 22}, 1 << 2, true},
    };
    for (const Probe& p : probes) {
        Vector3 out(0.0f);
        const bool found = nav.SamplePosition(p.point, 0.1f, p.areaMask, out);
        EXPECT_EQ(found, p.onMesh) << p.name;
        if (found) {
            EXPECT_NEAR(out.y, p.point.y, 0.1f) << p.name;
        }
    }
}

TEST_F(NavigationServiceTest, BadMarkersAreNamedAndLeftOut) {
    log.SetCapture(true);
    Floor({5, 0, 5}, {10, 0.2f, 10});
    SceneObject* bad = Floor({20, 0, 5}, {4, 0.2f, 4}, 0.0f, 16);
    bad->SetName("Balcony");
    Loaded();
    ASSERT_NE(nav.Mesh(), nullptr);
    EXPECT_TRUE(log.CapturedContains("NavSurface on 'Balcony': area 16 is outside 0..15"));
    Vector3 out(0.0f);
    EXPECT_TRUE(nav.SamplePosition({5, 0, 5}, 0.1f, NavMesh::kAllAreas, out));
    EXPECT_FALSE(nav.SamplePosition({20, 0, 5}, 0.1f, NavMesh::kAllAreas, out));
}

}  // namespace
}  // namespace lh
