// Queries on the test level: paths through the doorway, sliding along the wall, sampling and rays.
#include "platform/nav/NavMesh.h"

#include "tests/platform/nav/NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <optional>

namespace lh {
namespace {

using namespace navtest;

class NavMeshTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        NavMeshBuildResult result = BuildLevel();
        ASSERT_TRUE(result.Ok()) << result.error;
        _mesh = std::move(result.mesh);
    }
    static void TearDownTestSuite() { _mesh.reset(); }

    static const NavMesh& Mesh() { return *_mesh; }

  private:
    static inline std::unique_ptr<NavMesh> _mesh;
};

// Where a segment crosses the wall's centre line, if it does.
std::optional<float> CrossingX(glm::vec3 a, glm::vec3 b) {
    if ((a.z - kWallZ) * (b.z - kWallZ) > 0.0f || a.z == b.z) return std::nullopt;
    const float t = (kWallZ - a.z) / (b.z - a.z);
    return a.x + (b.x - a.x) * t;
}

TEST_F(NavMeshTest, PathGoesThroughTheDoorwayAndNeverCrossesTheWall) {
    const glm::vec3 start(2, 0, 2);
    const glm::vec3 end(2, 0, 8);
    const NavPath path = Mesh().FindPath(start, end);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::distance(path.corners.front(), start), 0.01f);
    EXPECT_LT(glm::distance(path.corners.back(), end), 0.01f);

    int crossings = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1];
        const glm::vec3 b = path.corners[i];
        if (const std::optional<float> x = CrossingX(a, b)) {
            ++crossings;
            EXPECT_GE(*x, kDoorMinX + kAgentRadius - 0.05f);
            EXPECT_LE(*x, kDoorMaxX - kAgentRadius + 0.05f);
        }
    }
    EXPECT_EQ(crossings, 1);
    // Round by the doorway: well over the 6 m straight line.
    EXPECT_GT(path.Length(), 11.0f);
}

TEST_F(NavMeshTest, FindPathReportsHowFarItGot) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 end;
        int areaMask;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"through the doorway", {2, 0, 2}, {2, 0, 8}, NavMesh::kAllAreas, NavPathStatus::Complete},
        {"into the side strip", {2, 0, 2}, {11, 0, 2}, NavMesh::kAllAreas, NavPathStatus::Complete},
        {"onto the stage, too high to step on",
         {2, 0, 8},
         {5, 1, 8},
         NavMesh::kAllAreas,
         NavPathStatus::Partial},
        {"start high above the floor", {2, 3, 2}, {2, 0, 8}, NavMesh::kAllAreas, NavPathStatus::Invalid},
        {"end beyond the floor", {2, 0, 2}, {2, 0, 14}, NavMesh::kAllAreas, NavPathStatus::Invalid},
        {"start outside the allowed areas", {2, 0, 2}, {11, 0, 2}, 1 << 1, NavPathStatus::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavPath path = Mesh().FindPath(c.start, c.end, c.areaMask);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::Invalid);
        if (c.status == NavPathStatus::Partial) {
            EXPECT_GT(glm::distance(path.corners.back(), c.end), 0.5f);
        }
    }
}

TEST_F(NavMeshTest, MoveAlongSurfaceIsHeldByWalls) {
    // The wall's face as the agent sees it, radius included.
    const float face = kWallZ - kWallHalfThickness - kAgentRadius;
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 to;
        bool ok;
        glm::vec2 minXZ;
        glm::vec2 maxXZ;
    };
    const Case cases[] = {
        {"open floor reaches the target", {2, 0, 2}, {3, 0, 2.5f}, true, {2.99f, 2.49f}, {3.01f, 2.51f}},
        {"into the wall stops at it",
         {2, 0, 4},
         {2, 0, 6},
         true,
         {1.99f, face - 0.1f},
         {2.01f, face + 0.02f}},
        {"at an angle slides along it",
         {2, 0, 4.3f},
         {3, 0, 6},
         true,
         {2.9f, face - 0.1f},
         {3.01f, face + 0.02f}},
        {"from off the mesh", {2, 4, 2}, {3, 0, 2}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 reached(-1.0f);
        ASSERT_EQ(Mesh().MoveAlongSurface(c.from, c.to, reached), c.ok);
        if (!c.ok) continue;
        EXPECT_GE(reached.x, c.minXZ.x);
        EXPECT_LE(reached.x, c.maxXZ.x);
        EXPECT_GE(reached.z, c.minXZ.y);
        EXPECT_LE(reached.z, c.maxXZ.y);
        EXPECT_NEAR(reached.y, 0.0f, 0.02f);
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointInReach) {
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        int areaMask;
        bool found;
    };
    const Case cases[] = {
        {"on the floor", {2, 0, 2}, 0.1f, NavMesh::kAllAreas, true},
        {"a little above the floor", {2, 0.3f, 2}, 0.5f, NavMesh::kAllAreas, true},
        {"inside the wall, floor in reach", {2, 0, 5}, 0.8f, NavMesh::kAllAreas, true},
        {"inside the wall, floor out of reach", {2, 0, 5}, 0.2f, NavMesh::kAllAreas, false},
        {"high above the floor", {2, 5, 2}, 1.0f, NavMesh::kAllAreas, false},
        {"far beyond the floor", {30, 0, 30}, 2.0f, NavMesh::kAllAreas, false},
        {"in an area the mask leaves out", {2, 0, 2}, 0.1f, 1 << 1, false},
        {"in an area the mask lets in", {11, 0, 2}, 0.1f, 1 << 1, true},
        // Detour once walked every tile cell of a box this size and never returned.
        {"with a radius of billions of metres", {2, 0, 2}, 2.1e9f, NavMesh::kAllAreas, true},
        {"from far away with a huge radius", {3e8f, 0, -3e8f}, 2.1e9f, NavMesh::kAllAreas, true},
        {"with an endless radius", {2, 0, 2}, INFINITY, NavMesh::kAllAreas, true},
        {"from a point that is not a number", {NAN, 0, 2}, 5.0f, NavMesh::kAllAreas, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 untouched(-7.0f);
        glm::vec3 out = untouched;
        ASSERT_EQ(Mesh().SamplePosition(c.point, c.maxDistance, c.areaMask, out), c.found);
        if (!c.found) {
            EXPECT_EQ(out, untouched);
            continue;
        }
        EXPECT_LE(glm::distance(out, c.point), c.maxDistance);
        if (c.maxDistance > 1e6f && c.point.x < 100.0f) {
            EXPECT_LE(glm::distance(out, c.point), 0.01f);
        }
        EXPECT_NEAR(out.y, 0.0f, 0.02f);
        // Never inside the wall or the clearance kept round it.
        EXPECT_GE(std::abs(out.z - kWallZ), kWallHalfThickness + kAgentRadius - 0.05f);
    }
}

TEST_F(NavMeshTest, RaycastStopsAtWallsOnly) {
    NavRaycastHit hit;
    ASSERT_TRUE(Mesh().Raycast({2, 0, 2}, {2, 0, 8}, hit));
    EXPECT_NEAR(hit.position.z, kWallZ - kWallHalfThickness - kAgentRadius, 0.1f);
    EXPECT_NEAR(hit.position.x, 2.0f, 0.01f);
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_GT(hit.fraction, 0.0f);
    EXPECT_LT(hit.fraction, 1.0f);

    const float doorMiddle = (kDoorMinX + kDoorMaxX) * 0.5f;
    EXPECT_FALSE(Mesh().Raycast({doorMiddle, 0, 2}, {doorMiddle, 0, 8}, hit));
}

// Boxes put in and taken out while the game runs: a door shut across the doorway, a turned board.
TEST(NavMeshObstacles, ABoxInTheDoorwayShutsItUntilTakenOut) {
    NavMeshBuildResult level = BuildLevel();
    ASSERT_TRUE(level.Ok()) << level.error;
    NavMesh& mesh = *level.mesh;
    const glm::vec3 start(2, 0, 2);
    const glm::vec3 end(2, 0, 8);
    const NavPath open = mesh.FindPath(start, end);
    ASSERT_EQ(open.status, NavPathStatus::Complete);
    const auto settle = [&] {
        int steps = 1;
        while (!mesh.UpdateObstacles() && steps < 100) ++steps;
        return steps;
    };

    const std::optional<NavObstacleId> door =
        mesh.AddObstacle({{7.75f, 1.25f, kWallZ}, {0.75f, 1.25f, 0.05f}, 0});
    ASSERT_TRUE(door.has_value());
    EXPECT_EQ(mesh.ObstacleCount(), 1);
    // A tile remade a step: the level's one tile, and nothing more.
    EXPECT_LE(settle(), 3);
    EXPECT_EQ(mesh.FindPath(start, end).status, NavPathStatus::Partial);
    glm::vec3 out(0.0f);
    ASSERT_TRUE(mesh.MoveAlongSurface({7.75f, 0, 4}, {7.75f, 0, 6}, out));
    EXPECT_LT(out.z, kWallZ - 0.05f - kAgentRadius + 0.05f);
    // The rest of the tile stays walkable as it was, the stage on top of its box included.
    ASSERT_TRUE(mesh.SamplePosition({5, 1, 8}, 0.3f, NavMesh::kAllAreas, out));
    EXPECT_NEAR(out.y, 1.0f, 0.02f);
    EXPECT_EQ(mesh.FindPath(start, {9, 0, 2}).status, NavPathStatus::Complete);

    EXPECT_TRUE(mesh.RemoveObstacle(*door));
    EXPECT_FALSE(mesh.RemoveObstacle(*door));
    EXPECT_FALSE(mesh.RemoveObstacle(NavObstacleId{}));
    EXPECT_EQ(mesh.ObstacleCount(), 0);
    settle();
    // The builder's own tile is back: the very same route as before.
    const NavPath reopened = mesh.FindPath(start, end);
    ASSERT_EQ(reopened.status, NavPathStatus::Complete);
    ASSERT_EQ(reopened.corners.size(), open.corners.size());
    for (std::size_t k = 0; k < open.corners.size(); ++k)
        EXPECT_LT(glm::distance(reopened.corners[k], open.corners[k]), 1e-4f) << k;
}

TEST(NavMeshObstacles, TurnedBoxCutsAlongItsOwnAxes) {
    NavMeshBuildResult level = BuildLevel();
    ASSERT_TRUE(level.Ok()) << level.error;
    NavMesh& mesh = *level.mesh;
    // Local +X of a box turned 45 degrees points to (+x, -z), as for the builder's obstacles.
    const float diagonal = std::sqrt(0.5f);
    ASSERT_TRUE(mesh.AddObstacle({{5, 1.25f, 2.5f}, {2, 1.25f, 0.05f}, glm::radians(45.0f)}).has_value());
    while (!mesh.UpdateObstacles()) {
    }
    glm::vec3 out(0.0f);
    EXPECT_FALSE(mesh.SamplePosition({5 + 1.5f * diagonal, 0, 2.5f - 1.5f * diagonal}, 0.05f, -1, out));
    EXPECT_TRUE(mesh.SamplePosition({5 + 1.5f * diagonal, 0, 2.5f + 1.5f * diagonal}, 0.05f, -1, out));
}

}  // namespace
}  // namespace lh
