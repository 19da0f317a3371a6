// Building navigation meshes: what builds, what doesn't and why, and how obstacles carve the floor.
#include "platform/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/trigonometric.hpp>
#include <string>

namespace lh {
namespace {

struct BuildCase {
    const char* name;
    std::function<void(NavMeshBuilder&)> fill;
    NavMeshSettings settings;
    const char* errorContains;  // nullptr when the build should succeed
};

TEST(NavMeshBuilder, BuildsMeshOrSaysWhyNot) {
    NavMeshSettings noCells;
    noCells.cellSize = 0.0f;
    const BuildCase cases[] = {
        {"floor rectangle",
         [](NavMeshBuilder& b) {
             b.AddFloorRectangle({0, 0}, {4, 4}, 0);
         },
         {},
         nullptr},
        {"floor box",
         [](NavMeshBuilder& b) {
             b.AddFloorBox({0, -0.2f, 0}, {4, 0, 4});
         },
         {},
         nullptr},
        {"counter-clockwise triangle",
         [](NavMeshBuilder& b) {
             b.AddFloorTriangle({0, 0, 0}, {0, 0, 4}, {4, 0, 0});
         },
         {},
         nullptr},
        {"clockwise triangle faces down",
         [](NavMeshBuilder& b) {
             b.AddFloorTriangle({0, 0, 0}, {4, 0, 0}, {0, 0, 4});
         },
         {},
         "walkable"},
        {"no geometry", [](NavMeshBuilder&) {}, {}, "no floor"},
        {"floor buried under an obstacle",
         [](NavMeshBuilder& b) {
             b.AddFloorRectangle({0, 0}, {4, 4}, 0);
             b.AddObstacleBox({-1, 0, -1}, {5, 2, 5});
         },
         {},
         "walkable"},
        {"area id out of range",
         [](NavMeshBuilder& b) {
             b.AddFloorRectangle({0, 0}, {4, 4}, 0, 16);
         },
         {},
         "area"},
        {"zero cell size",
         [](NavMeshBuilder& b) {
             b.AddFloorRectangle({0, 0}, {4, 4}, 0);
         },
         noCells, "cell size"},
        // The cell counts would overflow Recast's ints.
        {"floor a billion metres wide",
         [](NavMeshBuilder& b) {
             b.AddFloorRectangle({0, 0}, {1e9f, 4}, 0);
         },
         {},
         "at most"},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuilder builder(c.settings);
        c.fill(builder);
        const NavMeshBuildResult result = builder.Build();
        if (c.errorContains == nullptr) {
            ASSERT_TRUE(result.Ok()) << result.error;
            EXPECT_GT(result.mesh->PolygonCount(), 0);
        } else {
            EXPECT_FALSE(result.Ok());
            EXPECT_NE(result.error.find(c.errorContains), std::string::npos) << result.error;
        }
    }
}

// Agents' feet must land on the floor, whatever height the floor is at and however many there are.
TEST(NavMeshBuilder, MeshLiesOnTheFloors) {
    struct Case {
        const char* name;
        float ground;     // m
        float stageTop;   // m, a box standing on the ground
        glm::vec3 probe;  // xz where to look; y is ignored
        float expectedY;  // m
    };
    const Case cases[] = {
        {"ground at zero", 0.0f, 0.4f, {1, 0, 1}, 0.0f},
        {"stage on ground at zero", 0.0f, 0.4f, {6, 0, 6}, 0.4f},
        {"upper storey", 3.0f, 3.7f, {1, 0, 1}, 3.0f},
        {"stage on upper storey", 3.0f, 3.7f, {6, 0, 6}, 3.7f},
        {"below zero", -1.2f, -1.0f, {1, 0, 1}, -1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuilder builder;
        builder.AddFloorRectangle({0, 0}, {8, 8}, c.ground);
        builder.AddFloorBox({5, c.ground, 5}, {7, c.stageTop, 7});
        const NavMeshBuildResult result = builder.Build();
        ASSERT_TRUE(result.Ok()) << result.error;
        glm::vec3 found(0.0f);
        ASSERT_TRUE(result.mesh->SamplePosition({c.probe.x, c.expectedY, c.probe.z}, 0.3f, NavMesh::kAllAreas,
                                                found));
        EXPECT_NEAR(found.y, c.expectedY, 0.02f);
        EXPECT_NEAR(found.x, c.probe.x, 1e-3f);
        EXPECT_NEAR(found.z, c.probe.z, 1e-3f);
    }
}

TEST(NavMeshBuilder, ObstaclesCarveTheFloor) {
    const float diagonal = std::sqrt(0.5f);
    struct Case {
        const char* name;
        NavObstacle obstacle;
        glm::vec3 probe;
        bool walkable;
    };
    const NavObstacle box{{5, 1.25f, 5}, {1, 1.25f, 1}, 0};
    const NavObstacle wall45{{5, 1.25f, 5}, {2, 1.25f, 0.1f}, glm::radians(45.0f)};
    const Case cases[] = {
        {"inside a tall box", box, {5, 0, 5}, false},
        {"within agent radius of the box", box, {6.2f, 0, 5}, false},
        {"clear of the box", box, {6.5f, 0, 5}, true},
        {"inside a box lower than a step", {{5, 0.1f, 5}, {1, 0.1f, 1}, 0}, {5, 0, 5}, false},
        {"under a shelf below head height", {{5, 1.1f, 5}, {1, 0.1f, 1}, 0}, {5, 0, 5}, false},
        {"under a beam above head height", {{5, 2.3f, 5}, {1, 0.1f, 1}, 0}, {5, 0, 5}, true},
        // Local +X of a box turned 45 degrees points to (+x, -z).
        {"along a turned wall", wall45, {5 + 1.5f * diagonal, 0, 5 - 1.5f * diagonal}, false},
        {"across a turned wall", wall45, {5 + 1.5f * diagonal, 0, 5 + 1.5f * diagonal}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuilder builder;
        builder.AddFloorRectangle({0, 0}, {10, 10}, 0);
        builder.AddObstacle(c.obstacle);
        const NavMeshBuildResult result = builder.Build();
        ASSERT_TRUE(result.Ok()) << result.error;
        glm::vec3 found(0.0f);
        EXPECT_EQ(result.mesh->SamplePosition(c.probe, 0.05f, NavMesh::kAllAreas, found), c.walkable);
    }
}

}  // namespace
}  // namespace lh
