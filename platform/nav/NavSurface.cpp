// How a navigation marker's box turns into floor faces or an obstacle for the mesh builder.
#include "platform/nav/NavSurface.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationService.h"

namespace lh {

LH_DEFINE_COMPONENT(NavSurface)

namespace {

// How far (as a sine) a box's horizontal axes may lean out of level and still count as upright: well
// below anything a level designer would tilt on purpose, well above float noise from turning about +Y.
constexpr float kLevelTolerance = 1e-3f;

// Corner i of the box has its x half-edge signed by bit 0, y by bit 1, z by bit 2.
constexpr int kFaces[6][4] = {
    {2, 6, 7, 3},  // top (+Y)
    {0, 1, 5, 4},  // bottom (-Y)
    {0, 4, 6, 2},  // -X
    {1, 3, 7, 5},  // +X
    {0, 2, 3, 1},  // -Z
    {4, 5, 7, 6},  // +Z
};
constexpr int kSideFaces[] = {2, 3, 4, 5};

// The box in world space: its centre and its three half-edges as vectors, with their directions kept
// even when an edge has no length (a floor given as a flat plane).
struct WorldBox {
    Vector3 center{0.0f};
    Vector3 halfEdge[3]{};
    Vector3 axis[3]{};  // unit
    bool mirrored = false;

    Vector3 Corner(int i) const {
        Vector3 p = center;
        for (int k = 0; k < 3; ++k) p += (i & (1 << k)) != 0 ? halfEdge[k] : -halfEdge[k];
        return p;
    }
    // True when both horizontal edges lie level, so the box stands upright (possibly upside down).
    bool Upright() const {
        return std::abs(axis[0].y) < kLevelTolerance && std::abs(axis[2].y) < kLevelTolerance;
    }
    // Half extents of the upright box that holds this one.
    Vector3 BoundsHalf() const {
        return glm::abs(halfEdge[0]) + glm::abs(halfEdge[1]) + glm::abs(halfEdge[2]);
    }
};

WorldBox BoxOf(const SceneObject& object, const Vector3& size) {
    const Matrix4 m = object.LocalToWorld();
    WorldBox box;
    box.center = Vector3(m[3]);
    for (int k = 0; k < 3; ++k) {
        const Vector3 column(m[k]);
        const float length = glm::length(column);
        Vector3 fallback(0.0f);
        fallback[k] = 1.0f;
        box.axis[k] = length > 1e-8f ? column / length : fallback;
        box.halfEdge[k] = column * (0.5f * size[k]);
    }
    box.mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    return box;
}

void AddFace(NavMeshBuilder& builder, const WorldBox& box, int face, int area) {
    const int* q = kFaces[face];
    Vector3 c[4];
    for (int k = 0; k < 4; ++k) c[k] = box.Corner(q[k]);
    // A mirrored transform turns the winding inside out; flip it back so every face looks outward.
    if (box.mirrored) {
        std::swap(c[1], c[3]);
    }
    builder.AddFloorTriangle(c[0], c[1], c[2], area);
    builder.AddFloorTriangle(c[0], c[2], c[3], area);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavSurface::Describe(TypeBuilder<NavSurface>& t) {
    t.Field("size", &NavSurface::size)
        .Field("walkable", &NavSurface::walkable)
        .Field("area", &NavSurface::area)
        .Field("carve", &NavSurface::carve);
}

void NavSurface::OnEnable() {
    if (!Carves()) return;
    if (auto* nav = GetWorld().GetService<NavigationService>()) nav->AddCarving(*this);
}

void NavSurface::OnDisable() {
    if (auto* nav = GetWorld().GetService<NavigationService>()) nav->RemoveCarving(*this);
}

bool NavSurface::ObstacleBox(NavObstacle& out, std::string& error) const {
    const SceneObject& object = GameObject();
    if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        error = "NavSurface on '" + object.Path() + "': size must be three numbers of zero or more";
        return false;
    }
    const WorldBox box = BoxOf(object, size);
    if (!Finite(box.center) || !Finite(box.BoundsHalf())) {
        error = "NavSurface on '" + object.Path() + "': its transform is not finite";
        return false;
    }
    if (box.Upright()) {
        const Vector3 half(glm::length(box.halfEdge[0]), glm::length(box.halfEdge[1]),
                           glm::length(box.halfEdge[2]));
        out = {box.center, half, std::atan2(-box.axis[0].z, box.axis[0].x)};
    } else {
        out = {box.center, box.BoundsHalf(), 0.0f};
    }
    return true;
}

Vector3 NavSurface::WorldCenter() const {
    return GameObject().Position();
}

Vector3 NavSurface::WorldHalfExtents() const {
    return 0.5f * size * glm::abs(GameObject().LossyScale());
}

float NavSurface::Yaw() const {
    const Vector3 right = GameObject().Rotation() * Vector3(1.0f, 0.0f, 0.0f);
    return std::atan2(-right.z, right.x);
}

bool NavSurface::AddTo(NavMeshBuilder& builder, std::string& error) const {
    if (!walkable) {
        NavObstacle obstacle;
        if (!ObstacleBox(obstacle, error)) return false;
        builder.AddObstacle(obstacle);
        return true;
    }
    const SceneObject& object = GameObject();
    if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        error = "NavSurface on '" + object.Path() + "': size must be three numbers of zero or more";
        return false;
    }
    if (area < 0 || area >= NavMesh::kMaxAreas) {
        error = "NavSurface on '" + object.Path() + "': area " + std::to_string(area) + " is outside 0..15";
        return false;
    }
    const WorldBox box = BoxOf(object, size);
    if (!Finite(box.center) || !Finite(box.BoundsHalf())) {
        error = "NavSurface on '" + object.Path() + "': its transform is not finite";
        return false;
    }

    // The common case, a level floor square to the world, goes in as a rectangle: the builder stamps
    // those straight into its grid, far quicker than rasterising triangles. Its sides still go in as faces
    // so a raised floor (a stage) keeps its edge.
    const bool squareToWorld =
        std::abs(box.axis[0].x) < kLevelTolerance || std::abs(box.axis[0].z) < kLevelTolerance;
    if (box.Upright() && squareToWorld) {
        const Vector3 half = box.BoundsHalf();
        const Vector3 lo = box.center - half;
        const Vector3 hi = box.center + half;
        builder.AddFloorRectangle({lo.x, lo.z}, {hi.x, hi.z}, hi.y, area);
        if (half.y > 0.0f) {
            WorldBox aligned;
            aligned.center = box.center;
            for (int k = 0; k < 3; ++k) {
                aligned.axis[k] = Vector3(0.0f);
                aligned.axis[k][k] = 1.0f;
                aligned.halfEdge[k] = aligned.axis[k] * half[k];
            }
            for (int face : kSideFaces) AddFace(builder, aligned, face, area);
        }
        return true;
    }
    for (int face = 0; face < 6; ++face) AddFace(builder, box, face, area);
    return true;
}

}  // namespace lh
