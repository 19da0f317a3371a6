// Builds the unit primitives' meshes: box and plane from quads, the round shapes by turning a profile
// around the Y axis.
#include "frontend/desktop/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace lh {
namespace {

// Segments around the Y axis and rings per half sphere. At cafe distances 12 x 8 reads as round, and
// triangle count is what limits software GL: on two cores, 3,000 mixed instances ran at 18 fps with
// 16 x 10 and 27 fps with 12 x 8 (desktop_render_bench, cafe:0).
constexpr int kAroundSegments = 12;
constexpr int kHalfSphereRings = 4;

// Adds the quad a-b-c-d, which must run counter-clockwise seen from the side the normal points to.
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// A point of a profile that is turned around the Y axis: distance from the axis, height, and the
// normal's outward and upward parts.
struct ProfilePoint {
    float radius;
    float height;
    float normalOut;
    float normalUp;
};

// Turns the profile around the Y axis. Walking the profile and then turning with the angle runs the
// triangles counter-clockwise seen from outside when the profile goes top to bottom on the outside
// (or centre outwards on a top cap). Triangles that collapse at the axis are left out.
void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto rowLength = static_cast<std::uint32_t>(kAroundSegments + 1);
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= kAroundSegments; ++j) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kAroundSegments;
            const float s = std::sin(angle);
            const float c = std::cos(angle);
            mesh.vertices.push_back(
                {{p.radius * s, p.height, p.radius * c},
                 glm::normalize(glm::vec3{p.normalOut * s, p.normalUp, p.normalOut * c})});
        }
    }
    auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 ab = mesh.vertices[b].position - mesh.vertices[a].position;
        const glm::vec3 ac = mesh.vertices[c].position - mesh.vertices[a].position;
        if (glm::length(glm::cross(ab, ac)) < 1e-7f) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kAroundSegments); ++j) {
            const std::uint32_t a = base + k * rowLength + j;
            const std::uint32_t b = a + rowLength;
            const std::uint32_t c = b + 1;
            const std::uint32_t d = a + 1;
            addTriangle(a, b, c);
            addTriangle(a, c, d);
        }
    }
}

// A half sphere's profile of the given radius, centred at centreY; the top half runs from the pole to
// the equator, the bottom half from the equator to the pole.
void AppendHalfSphere(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top) {
    for (int k = 0; k <= kHalfSphereRings; ++k) {
        const float t = static_cast<float>(top ? k : k + kHalfSphereRings) / (2.0f * kHalfSphereRings);
        const float polar = std::numbers::pi_v<float> * t;
        const float out = std::sin(polar);
        const float up = std::cos(polar);
        profile.push_back({radius * out, centreY + radius * up, out, up});
    }
}

MeshData BuildBox() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0};
    const glm::vec3 y{0, 1, 0};
    const glm::vec3 z{0, 0, 1};
    // Each face as (normal, u, v) with cross(u, v) == normal, so the corners below run counter-clockwise.
    const glm::vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
    for (const auto& face : faces) {
        const glm::vec3 n = face[0] * 0.5f;
        const glm::vec3 u = face[1] * 0.5f;
        const glm::vec3 v = face[2] * 0.5f;
        AddQuad(mesh, n - u - v, n + u - v, n + u + v, n - u + v, face[0]);
    }
    return mesh;
}

MeshData BuildCylinder() {
    MeshData mesh;
    AddRevolution(mesh, {{0.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f}});
    AddRevolution(mesh, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}});
    AddRevolution(mesh, {{0.5f, -1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f, -1.0f}});
    return mesh;
}

MeshData BuildCapsule() {
    std::vector<ProfilePoint> profile;
    AppendHalfSphere(profile, 0.5f, 0.5f, true);
    AppendHalfSphere(profile, 0.5f, -0.5f, false);
    MeshData mesh;
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData BuildSphere() {
    std::vector<ProfilePoint> profile;
    AppendHalfSphere(profile, 0.5f, 0.0f, true);
    profile.pop_back();  // the equator would otherwise appear twice
    AppendHalfSphere(profile, 0.5f, 0.0f, false);
    MeshData mesh;
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData BuildPlane() {
    MeshData mesh;
    AddQuad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return mesh;
}

}  // namespace

MeshData BuildPrimitiveMesh(Shape shape) {
    switch (shape) {
        case Shape::Box:
            return BuildBox();
        case Shape::Cylinder:
            return BuildCylinder();
        case Shape::Capsule:
            return BuildCapsule();
        case Shape::Sphere:
            return BuildSphere();
        case Shape::Plane:
            return BuildPlane();
    }
    return {};
}

}  // namespace lh
