// Queries on a built navigation mesh: sampling, paths, surface moves and rays.
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <utility>

namespace lh {

namespace {

// Longest polygon corridor a single path query keeps; a 60 m town needs far fewer.
constexpr int kMaxPathPolygons = 512;
// Polygons a surface move may cross in one call; a frame's step crosses a handful at most.
constexpr int kMaxMovePolygons = 16;

bool IsFinite(glm::vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Keeps the polygon whose closest point is nearest a point, over the batches a polygon query hands out.
class NearestPolygon : public dtPolyQuery {
  public:
    NearestPolygon(const dtNavMeshQuery& query, glm::vec3 point) : _query(query), _point(point) {}

    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int k = 0; k < count; ++k) {
            glm::vec3 closest(0.0f);
            if (dtStatusFailed(_query.closestPointOnPoly(refs[k], &_point.x, &closest.x, nullptr))) continue;
            const glm::vec3 d = closest - _point;
            const float distanceSquared = glm::dot(d, d);
            if (ref == 0 || distanceSquared < bestSquared) {
                ref = refs[k];
                nearest = closest;
                bestSquared = distanceSquared;
            }
        }
    }

    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    float bestSquared = 0.0f;

  private:
    const dtNavMeshQuery& _query;
    glm::vec3 _point;
};

dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    const unsigned int bits = static_cast<unsigned int>(areaMask) & 0xffffu;
    filter.setIncludeFlags(static_cast<unsigned short>(bits));
    filter.setExcludeFlags(0);
    return filter;
}

}  // namespace

float NavPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(DetourMeshPtr mesh, DetourQueryPtr query, int polygonCount,
                 std::unique_ptr<NavTileCache> tiles)
    : _mesh(std::move(mesh)),
      _query(std::move(query)),
      _tiles(std::move(tiles)),
      _polygonCount(polygonCount) {
    bool first = true;
    const dtNavMesh& detour = *_mesh;
    for (int k = 0; k < detour.getMaxTiles(); ++k) {
        const dtMeshTile* tile = detour.getTile(k);
        if (tile == nullptr || tile->header == nullptr) continue;
        const glm::vec3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const glm::vec3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        _boundsMin = first ? lo : glm::min(_boundsMin, lo);
        _boundsMax = first ? hi : glm::max(_boundsMax, hi);
        first = false;
    }
}

// The query refers to the mesh, so it has to go first.
NavMesh::~NavMesh() {
    _query.reset();
}

dtPolyRef NavMesh::Snap(glm::vec3 point, const dtQueryFilter& filter, glm::vec3& onMesh) const {
    const glm::vec3 reach(kSnapHorizontal, kSnapVertical, kSnapHorizontal);
    // Far outside the mesh (or not a number) Detour would turn the point into tile numbers past int.
    if (!IsFinite(point) || glm::any(glm::lessThan(point + reach, _boundsMin)) ||
        glm::any(glm::greaterThan(point - reach, _boundsMax))) {
        return 0;
    }
    const float extents[3] = {kSnapHorizontal, kSnapVertical, kSnapHorizontal};
    dtPolyRef ref = 0;
    float nearest[3] = {0.0f, 0.0f, 0.0f};
    if (dtStatusFailed(_query->findNearestPoly(&point.x, extents, &filter, &ref, nearest))) return 0;
    if (ref != 0) onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

bool NavMesh::SamplePosition(glm::vec3 point, float maxDistance, int areaMask, glm::vec3& out) const {
    if (!(maxDistance >= 0.0f) || !IsFinite(point)) return false;
    // Detour visits every tile cell a search box covers, occupied or not, so only the part of the box that
    // overlaps the mesh is searched: a radius of a billion metres costs no more than one that spans the mesh.
    const glm::vec3 lo = glm::max(point - glm::vec3(maxDistance), _boundsMin);
    const glm::vec3 hi = glm::min(point + glm::vec3(maxDistance), _boundsMax);
    if (glm::any(glm::greaterThan(lo, hi))) return false;
    const glm::vec3 center = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    const dtQueryFilter filter = FilterFor(areaMask);
    NearestPolygon nearest(*_query, point);
    if (dtStatusFailed(_query->queryPolygons(&center.x, &half.x, &filter, &nearest)) || nearest.ref == 0) {
        return false;
    }
    // The search is a box; the promise is a sphere.
    if (nearest.bestSquared > maxDistance * maxDistance) return false;
    out = nearest.nearest;
    return true;
}

NavPath NavMesh::FindPath(glm::vec3 start, glm::vec3 end, int areaMask) const {
    NavPath path;
    const dtQueryFilter filter = FilterFor(areaMask);
    glm::vec3 from(0.0f);
    glm::vec3 to(0.0f);
    const dtPolyRef startRef = Snap(start, filter, from);
    const dtPolyRef endRef = Snap(end, filter, to);
    if (startRef == 0 || endRef == 0) return path;

    std::array<dtPolyRef, kMaxPathPolygons> polys{};
    int polyCount = 0;
    const dtStatus status = _query->findPath(startRef, endRef, &from.x, &to.x, &filter, polys.data(),
                                             &polyCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || polyCount == 0) return path;

    const bool reachedGoal = polys[static_cast<std::size_t>(polyCount - 1)] == endRef;
    if (!reachedGoal) {
        // Head for the point of the last reachable polygon closest to the goal.
        if (dtStatusFailed(_query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], &end.x,
                                                      &to.x, nullptr))) {
            return path;
        }
    }

    std::array<float, kMaxPathPolygons * 3> corners{};
    int cornerCount = 0;
    if (dtStatusFailed(_query->findStraightPath(&from.x, &to.x, polys.data(), polyCount, corners.data(),
                                                nullptr, nullptr, &cornerCount, kMaxPathPolygons))) {
        return path;
    }
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &corners[static_cast<std::size_t>(i) * 3];
        path.corners.emplace_back(c[0], c[1], c[2]);
    }
    path.status = reachedGoal && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavPathStatus::Complete
                                                                            : NavPathStatus::Partial;
    return path;
}

bool NavMesh::MoveAlongSurface(glm::vec3 from, glm::vec3 to, glm::vec3& out, int areaMask) const {
    const dtQueryFilter filter = FilterFor(areaMask);
    glm::vec3 start(0.0f);
    const dtPolyRef startRef = Snap(from, filter, start);
    if (startRef == 0) return false;

    std::array<dtPolyRef, kMaxMovePolygons> visited{};
    int visitedCount = 0;
    glm::vec3 reached(0.0f);
    if (dtStatusFailed(_query->moveAlongSurface(startRef, &start.x, &to.x, &filter, &reached.x,
                                                visited.data(), &visitedCount, kMaxMovePolygons)) ||
        visitedCount == 0) {
        return false;
    }
    // The move works on the polygons' plane; lift the result onto the surface it ended on.
    float height = reached.y;
    if (dtStatusSucceed(_query->getPolyHeight(visited[static_cast<std::size_t>(visitedCount - 1)], &reached.x,
                                              &height))) {
        reached.y = height;
    }
    out = reached;
    return true;
}

bool NavMesh::Raycast(glm::vec3 start, glm::vec3 end, NavRaycastHit& hit, int areaMask) const {
    const dtQueryFilter filter = FilterFor(areaMask);
    glm::vec3 from(0.0f);
    const dtPolyRef startRef = Snap(start, filter, from);
    if (startRef == 0) return false;

    std::array<dtPolyRef, kMaxPathPolygons> visited{};
    dtRaycastHit ray{};
    ray.path = visited.data();
    ray.maxPath = kMaxPathPolygons;
    if (dtStatusFailed(_query->raycast(startRef, &from.x, &end.x, &filter, 0, &ray))) return false;
    // t is FLT_MAX when nothing was in the way.
    if (ray.t > 1.0f) return false;

    glm::vec3 stop = from + (end - from) * ray.t;
    float height = stop.y;
    if (ray.pathCount > 0 && dtStatusSucceed(_query->getPolyHeight(
                                 visited[static_cast<std::size_t>(ray.pathCount - 1)], &stop.x, &height))) {
        stop.y = height;
    }
    hit.position = stop;
    hit.normal = glm::vec3(ray.hitNormal[0], ray.hitNormal[1], ray.hitNormal[2]);
    hit.fraction = ray.t;
    return true;
}

std::optional<NavObstacleId> NavMesh::AddObstacle(const NavObstacle& obstacle) {
    if (!_tiles) return std::nullopt;
    return _tiles->Add(obstacle, *_mesh);
}

bool NavMesh::RemoveObstacle(NavObstacleId id) {
    return _tiles && _tiles->Remove(id);
}

bool NavMesh::UpdateObstacles() {
    return !_tiles || _tiles->Update(*_mesh);
}

}  // namespace lh
