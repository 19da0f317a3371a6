// Checks the unit primitives are closed, face outward and have the sizes the scene data assumes.
#include "frontend/desktop/PrimitiveMesh.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace lh {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ShapeCase {
    Shape shape;
    const char* name;
    glm::vec3 halfExtent;
    float volume;  // of the ideal solid; 0 for the plane
};

const ShapeCase kCases[] = {
    {Shape::Box, "box", {0.5f, 0.5f, 0.5f}, 1.0f},
    {Shape::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}, kPi * 0.25f * 2.0f},
    {Shape::Capsule, "capsule", {0.5f, 1.0f, 0.5f}, kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f},
    {Shape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f},
    {Shape::Plane, "plane", {5.0f, 0.0f, 5.0f}, 0.0f},
};

TEST(PrimitiveMesh, TrianglesFaceOutwardSoCullingKeepsTheVisibleSide) {
    for (const ShapeCase& c : kCases) {
        const MeshData mesh = BuildPrimitiveMesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}),
                      mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 0.0f) << c.name << " triangle " << i / 3;
            // Counter-clockwise winding must agree with the normals, and the normals must point away
            // from the inside (every shape is convex around the origin, the plane faces up).
            const glm::vec3 normal = a.normal + b.normal + d.normal;
            EXPECT_GT(glm::dot(face, normal), 0.0f) << c.name << " triangle " << i / 3;
            const glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
            const glm::vec3 outward = c.shape == Shape::Plane ? glm::vec3{0, 1, 0} : centroid;
            EXPECT_GT(glm::dot(normal, outward), 0.0f) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(PrimitiveMesh, SizesMatchTheStatedUnitShapes) {
    for (const ShapeCase& c : kCases) {
        const MeshData mesh = BuildPrimitiveMesh(c.shape);
        glm::vec3 lo{1e9f};
        glm::vec3 hi{-1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
            if (c.shape == Shape::Sphere) {
                EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-5f) << c.name << " axis " << axis;
            EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-5f) << c.name << " axis " << axis;
        }
    }
}

// A position rounded to a 0.1 mm grid, so the seam's duplicated corners count as one point.
std::tuple<int, int, int> Key(const glm::vec3& p) {
    return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
            static_cast<int>(std::lround(p.z * 1e4f))};
}

TEST(PrimitiveMesh, SolidsAreWatertight) {
    for (const ShapeCase& c : kCases) {
        if (c.volume == 0.0f) continue;
        const MeshData mesh = BuildPrimitiveMesh(c.shape);
        // Closed and consistently wound means every edge a->b is met by exactly one edge b->a.
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        float volume = 0.0f;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 corner[3] = {mesh.vertices[mesh.indices[i]].position,
                                         mesh.vertices[mesh.indices[i + 1]].position,
                                         mesh.vertices[mesh.indices[i + 2]].position};
            for (int k = 0; k < 3; ++k) ++edges[{Key(corner[k]), Key(corner[(k + 1) % 3])}];
            volume += glm::dot(corner[0], glm::cross(corner[1], corner[2])) / 6.0f;
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            if (count != 1 || back == edges.end() || back->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << c.name;
        // Faceted, they hold a little less than the round solids they stand for.
        EXPECT_LT(volume, c.volume * 1.001f) << c.name;
        EXPECT_GT(volume, c.volume * 0.85f) << c.name;
    }
}

}  // namespace
}  // namespace lh
