// One step of a walker over the navigation mesh, or over open ground when there is none.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace lh {

class SceneObject;
class World;

// How the player and melee opponents take a step. With the world's NavigationService holding a mesh, the
// step slides along walls and the height follows the floor (NavMesh::MoveAlongSurface). A walker slightly
// off the mesh (teleported next to a wall) is first pulled onto it from within kSnapDistance. Without a
// mesh loaded, or further off it than that, the step is made as asked: free movement, height kept.
class SurfaceMover {
  public:
    static constexpr float kSnapDistance = 1.0f;  // m

    // Where a walker at `from` ends up heading for `to`.
    static Vector3 Step(const World& world, const Vector3& from, const Vector3& to);
    // The same step for a body of `radius` metres that people are solid to: it ends no nearer any
    // navigation agent's object than the two radii (seen from above), whether the agent walks or stands
    // out of the crowd (seated, waiting), and slides round them. Agents on `self` are not in its way.
    static Vector3 StepAmongWalkers(const World& world, const SceneObject& self, const Vector3& from,
                                    const Vector3& to, float radius);
    // True when a navigation mesh is loaded.
    static bool HasMesh(const World& world);
    // The navigation mesh's version (NavigationService::MeshVersion), 0 without one: a route planned at
    // another version may run through what has changed since.
    static int MeshVersion(const World& world);
    // True while run-time obstacles are still going into or out of the mesh (a door just opened).
    static bool MeshChanging(const World& world);
    // The corners of a walk from `from` to `to`, both ends included. With a mesh: true when the path
    // reaches `to` (the last corner is `to` snapped to the mesh), or ends within kSnapDistance of it (a
    // point just behind a wall or a shut door: the walk ends in front of it). Without one: the straight
    // line.
    static bool Route(const World& world, const Vector3& from, const Vector3& to,
                      std::vector<Vector3>& corners);
};

}  // namespace lh
