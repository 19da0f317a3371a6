// The navigation service: the world's mesh built from its NavSurface markers, and the crowd that walks it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace lh {

class NavMeshAgent;
class Log;
class NavSurface;
class World;

// How the service builds its mesh and sizes its crowd.
struct NavigationSettings {
    NavMeshSettings mesh;  // clearance from walls, step height, sampling
    int maxAgents = NavCrowd::kDefaultMaxAgents;
    float maxAgentRadius = NavCrowd::kDefaultMaxAgentRadius;  // m; larger agents stay off the mesh
    NavAvoidanceQuality avoidance = NavCrowd::kDefaultAvoidance;
};

// Owns the world's navigation mesh and the crowd of NavMeshAgents on it. The mesh is built from every live
// NavSurface when a scene has loaded (or on Rebuild); a world without walkable surfaces has no mesh, and
// its agents stand off it. Run-time obstacles (carving NavSurfaces) are cut out of it as they enable and
// given back as they disable, a touched tile a frame. Each frame, after game code has run, the crowd steps by
// the frame's game time (so a paused game holds everyone) and every agent's object is put where its agent
// stands, turned to face its way.
class NavigationService : public Service {
  public:
    explicit NavigationService(const NavigationSettings& settings = {});
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;
    ~NavigationService() override;

    // Builds the mesh for what is loaded now.
    void OnSceneLoaded(World& world, int sceneId) override;
    // Steps the crowd and writes agents back to their objects.
    void LateUpdate(World& world) override;

    // Builds the mesh afresh from the world's live NavSurfaces and puts every enabled agent back on it
    // where its object stands, still heading for its destination if that is on the new mesh (and still
    // stopped if it was). For walls that change at run time, such as a cafe being enlarged. It costs a whole
    // mesh build plus one path plan per walking agent: about 10 ms for a 60 x 60 m town with 100 obstacles
    // and 64 agents when the build has a dozen threads, about 50 ms on one thread; so it belongs to rare
    // events, never to every frame. Agents lose their speed (they start again from standing). True when a
    // mesh exists afterwards; build errors and bad markers are logged, naming what was wrong.
    bool Rebuild(World& world);

    // The current mesh; null before the first build or when nothing is walkable.
    const NavMesh* Mesh() const { return _mesh.get(); }
    // The crowd the agents are in; null without a mesh.
    const NavCrowd* Crowd() const { return _crowd.get(); }
    // Enabled agents the service knows, whether or not they stand on the mesh.
    int AgentCount() const { return static_cast<int>(_agents.size()); }
    // Goes up whenever the mesh changes (a rebuild, a run-time obstacle going in or out), so walkers
    // that planned their routes on it know to plan again.
    int MeshVersion() const { return _meshVersion; }
    // Run-time obstacles (carving NavSurfaces) enabled now, in the mesh or waiting for one.
    int CarvingCount() const { return static_cast<int>(_carvings.size()); }

    // The nearest point of the mesh no further than maxDistance (m) from point, on areas in areaMask (bit
    // i = area i, -1 for any). False, with out untouched, when there is no mesh or nothing within reach.
    bool SamplePosition(Vector3 point, float maxDistance, int areaMask, Vector3& out) const;
    // Where a walker at from ends up heading for to, sliding along walls, its height following the mesh;
    // for the player's controller each frame. Without a mesh nothing stands in the way: out = to, true.
    // False, with out untouched, when from is off the mesh.
    bool MoveAlongSurface(Vector3 from, Vector3 to, Vector3& out) const;
    // The corner points of the shortest walk from `from` to `to`, both ends included. True when it
    // reaches `to`; false when there is no mesh, either end is off it (corners empty), or `to` can't be
    // reached (corners then lead to the closest reachable point).
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

  private:
    friend class NavMeshAgent;
    friend class NavSurface;

    // A run-time obstacle and its place in the current mesh.
    struct Carving {
        NavSurface* surface = nullptr;
        std::optional<NavObstacleId> id;  // none while there is no mesh, or the mesh refused it
    };

    // Called by carving NavSurfaces as they enable and disable.
    void AddCarving(NavSurface& surface);
    void RemoveCarving(NavSurface& surface);
    // Cuts the carving out of the current mesh, logging why when it can't be.
    void Carve(Carving& carving, Log& log);

    // Called by agents as they enable and disable.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Adds the agent to the crowd at position and moves its object there; false when off the mesh, with
    // the reason logged when asked.
    bool Place(NavMeshAgent& agent, Vector3 position, bool report);
    // Takes the agent out of the crowd, if it is in.
    void Remove(NavMeshAgent& agent);
    // Passes edited fields on to the crowd.
    void Sync(NavMeshAgent& agent);
    // Logs why an agent could not be put on the mesh at position.
    void ReportOffMesh(const NavMeshAgent& agent, Vector3 position) const;
    // Takes the agent out and puts it back where it stands, for settings the crowd only takes on entry.
    void Replace(NavMeshAgent& agent);
    // Puts the agent's object at position, turned about the vertical toward the way it walks by at most
    // maxTurn radians.
    static void MoveAndTurn(NavMeshAgent& agent, Vector3 position, Vector3 velocity, float maxTurn);

    NavigationSettings _settings;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;    // declared after the mesh it points into, so it goes first
    std::vector<NavMeshAgent*> _agents;  // enabled ones: creation order at a rebuild, then as they enable
    std::vector<Carving> _carvings;      // enabled carving surfaces, as they enabled
    int _meshVersion = 0;
};

}  // namespace lh
