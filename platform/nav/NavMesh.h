// The walkable surface of a level as a Detour navigation mesh, and the queries the game asks of it.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/nav/NavTileCache.h"

namespace lh {

// How far a path got: all the way, to the reachable point closest to the goal, or nowhere.
enum class NavPathStatus { Complete, Partial, Invalid };

// A walkable route as the corner points an agent steers through, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // m, world space

    // Length along the corners, in metres.
    float Length() const;
};

// Where a walkability ray along the mesh surface met a wall.
struct NavRaycastHit {
    glm::vec3 position{0.0f};  // m, on the mesh where the ray stopped
    glm::vec3 normal{0.0f};    // horizontal, pointing back out of the wall
    float fraction = 1.0f;     // 0..1 of the way from start to end
};

// A built navigation mesh. Every polygon carries one area id (0..15) and the flag bit 1 << area, so an
// area mask picks which areas a query may use. The query object keeps scratch state between calls:
// use a NavMesh from one thread at a time. It is neither copied nor moved, so crowds can hold on to it.
class NavMesh {
  public:
    // Areas the mesh can tell apart; an area mask holds one bit per area.
    static constexpr int kMaxAreas = 16;
    // Every area at once.
    static constexpr int kAllAreas = -1;
    // How far a point may be from the mesh and still count as on it when a path or destination is
    // snapped to it: half extents of the search box in metres (horizontal, vertical, horizontal).
    static constexpr float kSnapHorizontal = 0.5f;
    static constexpr float kSnapVertical = 1.0f;

    using DetourMeshPtr = std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)>;
    using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)>;

    // Takes over a Detour mesh with its tiles already added and a query initialised on it, and the tile
    // cache its tiles were made from (without one, obstacles can't be added at run time).
    NavMesh(DetourMeshPtr mesh, DetourQueryPtr query, int polygonCount,
            std::unique_ptr<NavTileCache> tiles = nullptr);
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // The nearest navigable point no further than maxDistance (m) from point, on polygons whose area is in
    // areaMask (bit i = area i; kAllAreas for any). False, with out untouched, when there is none. Any
    // radius is fine: the search never reaches past the mesh's own extent.
    bool SamplePosition(glm::vec3 point, float maxDistance, int areaMask, glm::vec3& out) const;

    // The corner points of the shortest walk from start to end. Both ends are snapped to the mesh within
    // the snap extents; Invalid with no corners when either is off the mesh, Partial (ending at the closest
    // reachable point) when the goal can't be reached.
    NavPath FindPath(glm::vec3 start, glm::vec3 end, int areaMask = kAllAreas) const;

    // Where a walker on the mesh at from ends up heading for to, sliding along walls instead of passing
    // through them; the height follows the mesh. Meant for a frame's step and cheap enough to call every
    // frame for the player; a long move stops after crossing 16 polygons. False, with out untouched, when
    // from is off the mesh.
    bool MoveAlongSurface(glm::vec3 from, glm::vec3 to, glm::vec3& out, int areaMask = kAllAreas) const;

    // True when a walker going straight from start toward end along the mesh meets a wall first, with
    // where; false when the way is clear (or start is off the mesh, which also leaves hit untouched).
    bool Raycast(glm::vec3 start, glm::vec3 end, NavRaycastHit& hit, int areaMask = kAllAreas) const;

    // Cuts a box out of the walkable ground while the game runs (a shut door), agents keeping their
    // radius off it; the mesh changes over the next UpdateObstacles calls, a touched tile each. Nothing
    // when the mesh has no tile cache or holds NavTileCache::kMaxObstacles already.
    std::optional<NavObstacleId> AddObstacle(const NavObstacle& obstacle);
    // Gives the ground back, over the next UpdateObstacles calls; false for an unknown id.
    bool RemoveObstacle(NavObstacleId id);
    // Run-time obstacles in the mesh or on their way in.
    int ObstacleCount() const { return _tiles ? _tiles->Count() : 0; }
    // Rebuilds at most one tile an added or removed obstacle touches; true once the mesh matches them
    // all. Paths and crowds on the mesh take the change from the next query on.
    bool UpdateObstacles();
    // True while obstacle changes are still going into the mesh.
    bool ObstaclesPending() const { return _tiles && _tiles->Pending(); }

    // Number of polygons in the mesh when it was built; zero would mean nothing is walkable.
    int PolygonCount() const { return _polygonCount; }

    // The Detour mesh underneath, for crowds and debug drawing.
    dtNavMesh* DetourMesh() { return _mesh.get(); }
    const dtNavMesh* DetourMesh() const { return _mesh.get(); }

  private:
    // The polygon nearest point inside the snap box (0 when none), with the closest point on it.
    dtPolyRef Snap(glm::vec3 point, const dtQueryFilter& filter, glm::vec3& onMesh) const;

    DetourMeshPtr _mesh;
    DetourQueryPtr _query;
    std::unique_ptr<NavTileCache> _tiles;  // the height layers the tiles are made from
    int _polygonCount = 0;
    glm::vec3 _boundsMin{0.0f};  // m, the box around every tile
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace lh
