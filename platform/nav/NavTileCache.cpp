// DetourTileCache set up for the game's meshes: layers kept as they are, areas and flags as the builder
// gives them, run-time obstacles as turned boxes.
#include "platform/nav/NavTileCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/NavMeshBuilder.h"

namespace lh {

namespace {

// Layers are small (a 20 m tile is about 18 KiB) and few: they are kept as they are, not squeezed.
struct PlainLayers : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Finishes each rebuilt tile as the builder finishes its own: Recast's area + 1 back to the game's area
// with its flag bit, the polygons lowered onto the floor, and a search tree for quick lookups.
struct FinishTile : dtTileCacheMeshProcess {
    float heightOffset = 0.0f;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int area = polyAreas[i] - 1;
            polyAreas[i] = static_cast<unsigned char>(area);
            polyFlags[i] = static_cast<unsigned short>(1u << area);
        }
        params->bmin[1] -= heightOffset;
        params->bmax[1] -= heightOffset;
        params->buildBvTree = true;
    }
};

void FreeCache(dtTileCache* cache) {
    dtFreeTileCache(cache);
}

}  // namespace

struct NavTileCache::Helpers {
    dtTileCacheAlloc alloc;
    PlainLayers layers;
    FinishTile finish;
};

NavTileCache::NavTileCache() : _helpers(std::make_unique<Helpers>()), _cache(dtAllocTileCache(), FreeCache) {}

// The cache goes before the helpers it calls.
NavTileCache::~NavTileCache() {
    _cache.reset();
}

bool NavTileCache::Init(const NavTileCacheParams& params, int maxLayers) {
    if (!_cache) return false;
    dtTileCacheParams p = params.detour;
    p.maxTiles = maxLayers;
    p.maxObstacles = kMaxObstacles;
    _helpers->finish.heightOffset = params.heightOffset;
    _radius = p.walkableRadius;
    _climb = p.walkableClimb;
    dtVcopy(_origin, p.orig);
    _tileWidth = static_cast<float>(p.width) * p.cs;
    return dtStatusSucceed(_cache->init(&p, &_helpers->alloc, &_helpers->layers, &_helpers->finish));
}

unsigned char* NavTileCache::MakeLayer(const dtTileCacheLayerHeader& header, const unsigned char* heights,
                                       const unsigned char* areas, const unsigned char* cons, int& size) {
    PlainLayers plain;
    dtTileCacheLayerHeader h = header;
    unsigned char* data = nullptr;
    size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&plain, &h, heights, areas, cons, &data, &size))) return nullptr;
    return data;
}

bool NavTileCache::AddLayer(unsigned char* data, int size) {
    if (dtStatusSucceed(_cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) return true;
    dtFree(data);
    return false;
}

bool NavTileCache::KeepTile(int x, int z, const unsigned char* data, int size) {
    _kept[{x, z}].assign(data, data + size);
    return true;
}

template <typename Visit>
void NavTileCache::ForPlaces(const Footprint& f, Visit visit) const {
    const int x0 = static_cast<int>(std::floor((f.minX - _origin[0]) / _tileWidth));
    const int x1 = static_cast<int>(std::floor((f.maxX - _origin[0]) / _tileWidth));
    const int z0 = static_cast<int>(std::floor((f.minZ - _origin[2]) / _tileWidth));
    const int z1 = static_cast<int>(std::floor((f.maxZ - _origin[2]) / _tileWidth));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) visit(Place{x, z});
    }
}

bool NavTileCache::ServeFromLayers(Place place, dtNavMesh& mesh) {
    if (std::find(_fromLayers.begin(), _fromLayers.end(), place) != _fromLayers.end()) return true;
    if (_kept.find(place) == _kept.end()) return true;  // no floor there
    const dtTileRef builder = mesh.getTileRefAt(place.first, place.second, 0);
    if (builder != 0) mesh.removeTile(builder, nullptr, nullptr);
    _fromLayers.push_back(place);
    return dtStatusSucceed(_cache->buildNavMeshTilesAt(place.first, place.second, &mesh));
}

void NavTileCache::Restore(Place place, dtNavMesh& mesh) {
    constexpr int kMostLayers = 32;
    const dtMeshTile* tiles[kMostLayers];
    const int count = mesh.getTilesAt(place.first, place.second, tiles, kMostLayers);
    for (int k = 0; k < count; ++k) mesh.removeTile(mesh.getTileRef(tiles[k]), nullptr, nullptr);
    const std::vector<unsigned char>& kept = _kept.at(place);
    // Detour writes its links into a tile's data, so each return gets a fresh copy that the mesh frees.
    auto* data = static_cast<unsigned char*>(dtAlloc(kept.size(), DT_ALLOC_PERM));
    if (data == nullptr) return;
    std::memcpy(data, kept.data(), kept.size());
    if (dtStatusFailed(mesh.addTile(data, static_cast<int>(kept.size()), DT_TILE_FREE_DATA, 0, nullptr)))
        dtFree(data);
}

std::optional<NavObstacleId> NavTileCache::Add(const NavObstacle& obstacle, dtNavMesh& mesh) {
    if (Count() >= kMaxObstacles) return std::nullopt;
    // Agents' centres keep a radius off the box; its bottom reaches half a step down, so a box standing
    // on the floor covers the floor's cells however the floor's height was rounded.
    const float center[3] = {obstacle.center.x, obstacle.center.y - 0.5f * _climb, obstacle.center.z};
    const float half[3] = {std::abs(obstacle.halfExtents.x) + _radius,
                           std::abs(obstacle.halfExtents.y) + 0.5f * _climb,
                           std::abs(obstacle.halfExtents.z) + _radius};
    // The cache takes a turned box to reach a square round it of 1.41 times its longer half side; the
    // places it touches are all served from layers, or it would remake one layer of a place alone.
    const float reach = 1.42f * std::max(half[0], half[2]);
    Footprint f{0, center[0] - reach, center[2] - reach, center[0] + reach, center[2] + reach};
    bool served = true;
    ForPlaces(f, [&](Place place) { served = ServeFromLayers(place, mesh) && served; });
    if (!served) return std::nullopt;
    dtObstacleRef ref = 0;
    if (dtStatusFailed(_cache->addBoxObstacle(center, half, obstacle.yaw, &ref)) || ref == 0)
        return std::nullopt;
    f.ref = ref;
    _live.push_back(f);
    _pending = true;
    return NavObstacleId{ref};
}

bool NavTileCache::Remove(NavObstacleId id) {
    const auto live =
        std::find_if(_live.begin(), _live.end(), [&](const Footprint& f) { return f.ref == id.ref; });
    if (id.ref == 0 || live == _live.end()) return false;
    if (dtStatusFailed(_cache->removeObstacle(id.ref))) return false;
    _live.erase(live);
    _pending = true;
    return true;
}

bool NavTileCache::Update(dtNavMesh& mesh) {
    if (!_pending) return true;
    bool upToDate = false;
    _cache->update(0.0f, &mesh, &upToDate);
    if (!upToDate) return false;
    // Places no obstacle stands on any more get the builder's tile back, one a step.
    for (auto place = _fromLayers.begin(); place != _fromLayers.end(); ++place) {
        bool covered = false;
        for (const Footprint& f : _live) ForPlaces(f, [&](Place p) { covered = covered || p == *place; });
        if (covered) continue;
        Restore(*place, mesh);
        _fromLayers.erase(place);
        return false;
    }
    _pending = false;
    return true;
}

}  // namespace lh
