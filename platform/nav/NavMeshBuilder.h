// Turns floor triangles and obstacle boxes into a navigation mesh with Recast.
#pragma once

#include "platform/nav/NavMesh.h"

struct rcCompactHeightfield;
struct rcConfig;
class rcContext;

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace lh {

// Who walks the mesh and how finely the level is sampled. The defaults suit an adult customer in a
// cafe: 0.15 m cells keep a 0.3 m radius exact (two cells) while a 60 m town still builds in time.
struct NavMeshSettings {
    float agentRadius = 0.3f;     // m, clearance kept from walls and obstacles
    float agentHeight = 1.8f;     // m, headroom needed to walk under something
    float agentMaxClimb = 0.4f;   // m, highest step walked up without a ramp
    float agentMaxSlope = 45.0f;  // degrees, steepest floor still walkable
    float cellSize = 0.15f;       // m, horizontal sampling step
    // m, vertical sampling step. Floors a whole number of steps above the lowest floor come out exact,
    // others within half a step.
    float cellHeight = 0.1f;
    float maxEdgeLength = 12.0f;  // m, longest mesh edge along a wall (0 = no limit)
    float minIslandArea = 0.5f;   // m², walkable patches smaller than this are dropped
    float tileSize = 20.0f;       // m; the level is built in square tiles of this size, side by side
    int buildThreads = 0;         // tiles built at once; 0 for one per hardware thread
};

// A solid box agents must walk around: a wall, a desk, a vending machine. The yaw turns it about the
// vertical through its centre, the same way glm::rotate about +Y does (local +X ends up at
// (cos yaw, 0, -sin yaw)).
struct NavObstacle {
    glm::vec3 center{0.0f};       // m, world space
    glm::vec3 halfExtents{0.5f};  // m, half the size along the box's own axes
    float yaw = 0.0f;             // radians about +Y
};

// What a build gave: a mesh, or why there isn't one.
struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;

    bool Ok() const { return mesh != nullptr; }
};

// Collects a level's walkable surfaces and obstacles, then builds its navigation mesh in one go. Floors
// are rasterised first and obstacles stamped in as solid columns afterwards, so an obstacle always wins
// over the floor it stands on, however low it is; anything hanging lower than the agent's height above a
// floor (a shelf, a desk top) blocks the floor beneath it too.
class NavMeshBuilder {
  public:
    // An empty builder with the given agent and sampling settings.
    explicit NavMeshBuilder(const NavMeshSettings& settings = {});

    // Adds a floor triangle in area 0..15. It must wind counter-clockwise seen from above, so that
    // (b - a) x (c - a) points up; the other way round it faces down and is treated as a ceiling.
    void AddFloorTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, int area = 0);
    // Adds a horizontal rectangle at height y spanning minXZ..maxXZ (x, z), facing up.
    void AddFloorRectangle(glm::vec2 minXZ, glm::vec2 maxXZ, float y, int area = 0);
    // Adds the six faces of an axis-aligned box, facing out: its top is walkable (a stage, a raised
    // floor), its sides are too steep to be.
    void AddFloorBox(glm::vec3 min, glm::vec3 max, int area = 0);
    // Adds a box agents can't enter or stand on.
    void AddObstacle(const NavObstacle& obstacle);
    // Shorthand for an obstacle box between min and max, optionally turned about its centre.
    void AddObstacleBox(glm::vec3 min, glm::vec3 max, float yaw = 0.0f);

    // Forgets all geometry, keeping the settings.
    void Clear();

    // Builds the mesh from everything added so far; the error says why when it can't.
    NavMeshBuildResult Build() const;

    // The settings the next build uses.
    const NavMeshSettings& Settings() const { return _settings; }
    // Changes the settings for the next build, keeping the geometry.
    void SetSettings(const NavMeshSettings& settings) { _settings = settings; }

  private:
    // A floor rectangle kept as such: it goes into the heightfield cell by cell, far quicker than as
    // two triangles.
    struct FloorRectangle {
        glm::vec2 minXZ;  // m
        glm::vec2 maxXZ;  // m
        float y;          // m
        int area;
    };
    struct TileGrid;
    struct TileOutput;

    // Runs Recast over one tile of the grid (its border included) into packed Detour data.
    void BuildTile(const TileGrid& grid, int tileX, int tileZ, TileOutput& out) const;
    // Packs the tile's eroded walkable cells into height layers for the tile cache; false (with the error
    // in out) when that fails.
    static bool BuildLayers(const rcConfig& cfg, rcContext& ctx, rcCompactHeightfield& chf, int tileX,
                            int tileZ, TileOutput& out);

    NavMeshSettings _settings;
    std::vector<float> _floorVertices;  // m, x y z per vertex, three vertices per triangle
    std::vector<int> _floorAreas;       // area id per triangle, as given
    std::vector<FloorRectangle> _floorRectangles;
    std::vector<NavObstacle> _obstacles;
};

}  // namespace lh
