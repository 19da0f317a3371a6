// The navigation mesh's tiles kept as compact height layers, so boxes can be cut out of the mesh at run
// time (a door shut, a cart parked) and put back, rebuilding only the tiles they touch.
#pragma once

#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lh {

struct NavObstacle;

// Names a run-time obstacle of one mesh; default-made names none.
struct NavObstacleId {
    std::uint32_t ref = 0;

    bool operator==(const NavObstacleId&) const = default;
};

// How the tiles were built, for rebuilding them the same way.
struct NavTileCacheParams {
    dtTileCacheParams detour{};
    float heightOffset = 0.0f;  // m the finished polygons are lowered by, so feet touch the floor
};

// Owns DetourTileCache with its helpers, beside the mesh's tiles as the builder made them. A tile no
// obstacle stands on keeps the builder's polygons (with their height detail); once an obstacle comes,
// its place is served by polygons the cache makes from the tile's layers, remade as obstacles come and
// go, one tile a step so no frame pays for more than one; when the last obstacle there has gone, the
// builder's tile comes back.
class NavTileCache {
  public:
    // Most run-time obstacles at once.
    static constexpr int kMaxObstacles = 128;

    NavTileCache();
    NavTileCache(const NavTileCache&) = delete;
    NavTileCache& operator=(const NavTileCache&) = delete;
    ~NavTileCache();

    // Sets the cache up for this many layers in all; false when Detour refuses (out of memory).
    bool Init(const NavTileCacheParams& params, int maxLayers);
    // Takes over a layer made by MakeLayer; false when refused (the layer is freed either way).
    bool AddLayer(unsigned char* data, int size);
    // Keeps a copy of the builder's tile at (x, z), to put back once no obstacle stands there; false when
    // out of memory.
    bool KeepTile(int x, int z, const unsigned char* data, int size);

    // Packs a Recast layer into the cache's form; null when that fails. The caller owns the data
    // (dtFree) until AddLayer takes it.
    static unsigned char* MakeLayer(const dtTileCacheLayerHeader& header, const unsigned char* heights,
                                    const unsigned char* areas, const unsigned char* cons, int& size);

    // Cuts the box (widened by the agents' radius, so they keep that far off it) out of the mesh from
    // the next Update on. Nothing when the cache is full.
    std::optional<NavObstacleId> Add(const NavObstacle& obstacle, dtNavMesh& mesh);
    // Gives the box's ground back from the next Update on; false for an unknown or removed id.
    bool Remove(NavObstacleId id);
    // Obstacles in the mesh or on their way in.
    int Count() const { return static_cast<int>(_live.size()); }
    // True from an Add or Remove until the Update that finds the mesh matching every obstacle.
    bool Pending() const { return _pending; }
    // Takes in obstacle changes and rebuilds at most one touched tile; true once the mesh matches every
    // obstacle.
    bool Update(dtNavMesh& mesh);

  private:
    struct Helpers;
    using Place = std::pair<int, int>;  // tile x, z
    // An obstacle's ground as a square round it, as wide as the cache takes it to reach.
    struct Footprint {
        dtObstacleRef ref = 0;
        float minX = 0.0f;
        float minZ = 0.0f;
        float maxX = 0.0f;
        float maxZ = 0.0f;
    };

    // The tile places a footprint reaches, each passed to visit.
    template <typename Visit>
    void ForPlaces(const Footprint& f, Visit visit) const;
    // Swaps the builder's tile at place for the cache's polygons; false when that fails.
    bool ServeFromLayers(Place place, dtNavMesh& mesh);
    // Puts the builder's tile back at place.
    void Restore(Place place, dtNavMesh& mesh);

    std::unique_ptr<Helpers> _helpers;
    std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> _cache;
    float _radius = 0.0f;  // m, how far agents keep from an obstacle
    float _climb = 0.0f;   // m, below the box's bottom still under it
    float _origin[3] = {0.0f, 0.0f, 0.0f};
    float _tileWidth = 0.0f;                            // m
    std::map<Place, std::vector<unsigned char>> _kept;  // the builder's tiles
    std::vector<Place> _fromLayers;                     // places the cache serves now
    std::vector<Footprint> _live;                       // obstacles in or on their way in
    bool _pending = false;
};

}  // namespace lh
