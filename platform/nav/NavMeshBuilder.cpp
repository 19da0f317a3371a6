// The Recast pipeline from floor triangles and obstacle boxes to a tiled Detour mesh, tiles in parallel.
// Each tile's walkable ground is also kept as height layers in a tile cache, which remakes the tile's
// polygons while a run-time obstacle stands on it.
#include "platform/nav/NavMeshBuilder.h"

#include <fmt/format.h>

#include "platform/nav/NavTileCache.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace lh {

namespace {

// Search nodes for path queries; enough for any route across a 60 m town.
constexpr int kQueryNodes = 2048;
// Detour's polygon vertex limit; fewer, larger polygons make for shorter corridors.
constexpr int kVertsPerPolygon = 6;
// Regions smaller than this many cells join a neighbour, which keeps long thin polygons away.
constexpr int kMergeRegionCells = 20 * 20;
// How far a simplified wall outline may stray from the voxel outline, in cells.
constexpr float kMaxSimplificationError = 1.3f;
// Height detail sampling step, m; Recast's smallest allowed.
constexpr float kDetailSampleDistance = 0.9f;
// Detour polygon references are 32 bits, of which tile and polygon indices may take 22.
constexpr int kTileAndPolygonBits = 22;
// Cells along either side of the grid; with the tile bits above a level can't use more anyway.
constexpr float kMaxCellsAcross = 65536.0f;
// Tile cache layers count cells in bytes.
constexpr int kMaxTileCells = 255;
// Rounding allowance when turning metres into cells, so 1.8 m over 0.1 m cells is 18 cells, not 19.
constexpr float kCellSlack = 1e-3f;

template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using LayersPtr =
    std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet>>;

int BitsFor(unsigned int count) {
    int bits = 0;
    while ((1u << bits) < count) ++bits;
    return bits;
}

NavMeshBuildResult Fail(std::string error) {
    NavMeshBuildResult result;
    result.error = std::move(error);
    return result;
}

std::string CheckSettings(const NavMeshSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and cell height must be positive";
    if (!(s.agentRadius >= 0.0f) || s.agentRadius / s.cellSize >= 254.0f) {
        return "agent radius must be between 0 and 254 cells";
    }
    if (!(s.agentHeight >= 3.0f * s.cellHeight)) return "agent height must be at least three cell heights";
    if (!(s.agentMaxClimb >= 0.0f)) return "agent climb must not be negative";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agent slope must be 0..90 degrees";
    if (!(s.maxEdgeLength >= 0.0f) || !(s.minIslandArea >= 0.0f))
        return "edge length and island area must not be negative";
    if (!(s.tileSize >= 16.0f * s.cellSize)) return "tiles must be at least 16 cells across";
    if (!(s.tileSize <= static_cast<float>(kMaxTileCells) * s.cellSize))
        return "tiles must be at most 255 cells across";
    if (s.buildThreads < 0) return "build thread count must not be negative";
    return {};
}

// Whether an obstacle's footprint (a rectangle turned by yaw) covers any of a cell's interior; a
// separating-axis test, so thin walls at an angle still claim every cell they pass through.
struct Footprint {
    glm::vec2 center;
    glm::vec2 axisX;  // the box's local +X on the ground
    glm::vec2 axisZ;  // the box's local +Z on the ground
    glm::vec2 half;   // m, half extents along those axes

    bool OverlapsCell(glm::vec2 cellCenter, float halfCell) const {
        constexpr float kTouch = 1e-4f;  // m; sharing an edge is not overlapping
        const glm::vec2 d = cellCenter - center;
        // World axes: the cell's own.
        const float reachX = std::abs(axisX.x) * half.x + std::abs(axisZ.x) * half.y;
        const float reachZ = std::abs(axisX.y) * half.x + std::abs(axisZ.y) * half.y;
        if (std::abs(d.x) >= reachX + halfCell - kTouch) return false;
        if (std::abs(d.y) >= reachZ + halfCell - kTouch) return false;
        // The box's axes.
        const float cellOnX = (std::abs(axisX.x) + std::abs(axisX.y)) * halfCell;
        const float cellOnZ = (std::abs(axisZ.x) + std::abs(axisZ.y)) * halfCell;
        if (std::abs(glm::dot(d, axisX)) >= half.x + cellOnX - kTouch) return false;
        if (std::abs(glm::dot(d, axisZ)) >= half.y + cellOnZ - kTouch) return false;
        return true;
    }
};

// Fills the cells a horizontal floor rectangle covers straight into the heightfield; a large floor as two
// triangles costs the rasteriser several milliseconds of clipping for the same spans.
bool StampRectangle(rcContext& ctx, rcHeightfield& hf, glm::vec2 minXZ, glm::vec2 maxXZ, float y, int area,
                    int mergeClimb) {
    const float cs = hf.cs;
    // Cells whose interior the rectangle overlaps, as the triangle rasteriser would take them.
    const int x0 = std::max(0, static_cast<int>(std::floor((minXZ.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width, static_cast<int>(std::ceil((maxXZ.x - hf.bmin[0]) / cs))) - 1;
    const int z0 = std::max(0, static_cast<int>(std::floor((minXZ.y - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height, static_cast<int>(std::ceil((maxXZ.y - hf.bmin[2]) / cs))) - 1;
    const float h = (y - hf.bmin[1]) / hf.ch;
    if (h < 0.0f || x0 > x1 || z0 > z1) return true;
    const int spanMin = std::min(static_cast<int>(std::floor(h)), RC_SPAN_MAX_HEIGHT - 1);
    const int spanMax = std::clamp(static_cast<int>(std::ceil(h)), spanMin + 1, RC_SPAN_MAX_HEIGHT);
    // Recast keeps area 0 for "not walkable".
    const auto recastArea = static_cast<unsigned char>(area + 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(spanMin),
                           static_cast<unsigned short>(spanMax), recastArea, mergeClimb)) {
                return false;
            }
        }
    }
    return true;
}

// Stamps an obstacle into the heightfield as solid, unwalkable columns. Merging with a threshold of -1
// keeps the obstacle's null area even where its top lands within a step of the floor's.
bool StampObstacle(rcContext& ctx, rcHeightfield& hf, const NavObstacle& o) {
    const float ch = hf.ch;
    const float cs = hf.cs;
    const float bottom = o.center.y - std::abs(o.halfExtents.y);
    const float top = o.center.y + std::abs(o.halfExtents.y);
    if (top < hf.bmin[1]) return true;  // wholly under every floor

    Footprint f;
    f.center = glm::vec2(o.center.x, o.center.z);
    f.axisX = glm::vec2(std::cos(o.yaw), -std::sin(o.yaw));
    f.axisZ = glm::vec2(std::sin(o.yaw), std::cos(o.yaw));
    f.half = glm::vec2(std::abs(o.halfExtents.x), std::abs(o.halfExtents.z));
    const float reachX = std::abs(f.axisX.x) * f.half.x + std::abs(f.axisZ.x) * f.half.y;
    const float reachZ = std::abs(f.axisX.y) * f.half.x + std::abs(f.axisZ.y) * f.half.y;

    const int x0 = std::max(0, static_cast<int>(std::floor((f.center.x - reachX - hf.bmin[0]) / cs)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((f.center.x + reachX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((f.center.y - reachZ - hf.bmin[2]) / cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((f.center.y + reachZ - hf.bmin[2]) / cs)));
    if (x0 > x1 || z0 > z1) return true;

    const int spanMin =
        std::clamp(static_cast<int>(std::floor((bottom - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
    const int spanMax =
        std::clamp(static_cast<int>(std::ceil((top - hf.bmin[1]) / ch)), spanMin + 1, RC_SPAN_MAX_HEIGHT);
    const float halfCell = cs * 0.5f;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 cell(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs,
                                 hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs);
            if (!f.OverlapsCell(cell, halfCell)) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(spanMin),
                           static_cast<unsigned short>(spanMax), RC_NULL_AREA, -1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(const NavMeshSettings& settings) : _settings(settings) {}

void NavMeshBuilder::AddFloorTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, int area) {
    for (const glm::vec3& v : {a, b, c}) _floorVertices.insert(_floorVertices.end(), {v.x, v.y, v.z});
    _floorAreas.push_back(area);
}

void NavMeshBuilder::AddFloorRectangle(glm::vec2 minXZ, glm::vec2 maxXZ, float y, int area) {
    _floorRectangles.push_back({glm::min(minXZ, maxXZ), glm::max(minXZ, maxXZ), y, area});
}

void NavMeshBuilder::AddFloorBox(glm::vec3 min, glm::vec3 max, int area) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    auto corner = [&](int i) {
        return glm::vec3((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    };
    // Each face as a quad wound counter-clockwise seen from outside.
    constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+Y)
        {0, 1, 5, 4},  // bottom (-Y)
        {0, 4, 6, 2},  // -X
        {1, 3, 7, 5},  // +X
        {0, 2, 3, 1},  // -Z
        {4, 5, 7, 6},  // +Z
    };
    for (const auto& q : kFaces) {
        AddFloorTriangle(corner(q[0]), corner(q[1]), corner(q[2]), area);
        AddFloorTriangle(corner(q[0]), corner(q[2]), corner(q[3]), area);
    }
}

void NavMeshBuilder::AddObstacle(const NavObstacle& obstacle) {
    _obstacles.push_back(obstacle);
}

void NavMeshBuilder::AddObstacleBox(glm::vec3 min, glm::vec3 max, float yaw) {
    AddObstacle({(min + max) * 0.5f, glm::abs(max - min) * 0.5f, yaw});
}

void NavMeshBuilder::Clear() {
    _floorVertices.clear();
    _floorAreas.clear();
    _floorRectangles.clear();
    _obstacles.clear();
}

// The tile grid over the level and the Recast settings every tile shares.
struct NavMeshBuilder::TileGrid {
    rcConfig base{};     // cell sizes and agent limits; bounds are the whole level's
    float heightOffset;  // m, how far the grid starts under the lowest floor
    int tilesX = 0;
    int tilesZ = 0;
    std::vector<unsigned char> triangleAreas;  // Recast area per floor triangle
};

// One tile's packed Detour data and its height layers for the tile cache, or why it failed.
struct NavMeshBuilder::TileOutput {
    struct Layer {
        unsigned char* data = nullptr;  // owned until handed to the tile cache
        int size = 0;
    };
    unsigned char* data = nullptr;  // owned until handed to the Detour mesh
    int size = 0;
    int polygons = 0;
    std::vector<Layer> layers;
    std::string error;

    TileOutput() = default;
    TileOutput(const TileOutput&) = delete;
    TileOutput& operator=(const TileOutput&) = delete;
    ~TileOutput() {
        dtFree(data);
        for (Layer& layer : layers) dtFree(layer.data);
    }
};

NavMeshBuildResult NavMeshBuilder::Build() const {
    const NavMeshSettings& s = _settings;
    if (std::string bad = CheckSettings(s); !bad.empty()) return Fail("navigation settings: " + bad);
    if (_floorAreas.empty() && _floorRectangles.empty())
        return Fail("no floor to build a navigation mesh on");
    auto badArea = [](int area) { return area < 0 || area >= NavMesh::kMaxAreas; };
    if (std::any_of(_floorAreas.begin(), _floorAreas.end(), badArea) ||
        std::any_of(_floorRectangles.begin(), _floorRectangles.end(),
                    [&](const FloorRectangle& r) { return badArea(r.area); })) {
        return Fail("floor area id out of range 0..15");
    }

    TileGrid grid;
    rcConfig& cfg = grid.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - kCellSlack));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + kCellSlack));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - kCellSlack));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minIslandArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    // Height detail, sampled every kDetailSampleDistance: floors are flat, so it only matters where a
    // polygon takes in a step. (Recast's "no sampling" setting of 0 crashes in the packaged version.)
    cfg.detailSampleDist = kDetailSampleDistance;
    // Tight, so that a step inside a polygon is still within a couple of centimetres.
    cfg.detailSampleMaxError = s.cellHeight * 0.2f;
    cfg.tileSize = static_cast<int>(s.tileSize / s.cellSize);
    // Tiles see this far past their edges, so erosion and regions match up across the seams.
    cfg.borderSize = cfg.walkableRadius + 3;

    // The floors set the grid; obstacles only matter where there is floor, but their tops must fit.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < _floorVertices.size(); i += 3) {
        const glm::vec3 v(_floorVertices[i], _floorVertices[i + 1], _floorVertices[i + 2]);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    for (const FloorRectangle& r : _floorRectangles) {
        lo = glm::min(lo, glm::vec3(r.minXZ.x, r.y, r.minXZ.y));
        hi = glm::max(hi, glm::vec3(r.maxXZ.x, r.y, r.maxXZ.y));
    }
    // Spans end on whole cells above the grid's base. Starting the grid half a cell under the lowest floor
    // puts every floor on the cell grid mid-cell, away from rounding either way, and keeps the error for
    // any other floor within half a cell once the mesh is lowered back below.
    grid.heightOffset = 0.5f * cfg.ch;
    lo.y -= grid.heightOffset;
    float top = hi.y + s.agentHeight;
    for (const NavObstacle& o : _obstacles) top = std::max(top, o.center.y + std::abs(o.halfExtents.y));
    hi.y = std::min(top, lo.y + static_cast<float>(RC_SPAN_MAX_HEIGHT) * cfg.ch);
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    // Recast counts cells in ints: a floor from a scene file reaching far beyond any level is refused
    // before those counts overflow.
    const glm::vec3 span = hi - lo;
    if (!std::isfinite(span.x) || !std::isfinite(span.z) || span.x / cfg.cs > kMaxCellsAcross ||
        span.z / cfg.cs > kMaxCellsAcross) {
        return Fail(fmt::format("the floors span {:.0f} x {:.0f} m; at most {:.0f} m across", span.x, span.z,
                                kMaxCellsAcross * cfg.cs));
    }
    int cellsX = 0;
    int cellsZ = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cellsX, &cellsZ);
    if (cellsX <= 0 || cellsZ <= 0) return Fail("the floors cover no ground");
    grid.tilesX = (cellsX + cfg.tileSize - 1) / cfg.tileSize;
    grid.tilesZ = (cellsZ + cfg.tileSize - 1) / cfg.tileSize;
    const int tileCount = grid.tilesX * grid.tilesZ;
    const int tileBits = BitsFor(static_cast<unsigned int>(tileCount));
    if (tileBits > kTileAndPolygonBits - 10) return Fail("level too large for the navigation mesh's tiles");

    // Walkable triangles get area + 1, as Recast keeps 0 for "not walkable".
    const std::size_t triangleCount = _floorAreas.size();
    grid.triangleAreas.assign(triangleCount, RC_NULL_AREA);
    const float minUp = std::cos(glm::radians(s.agentMaxSlope));
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const float* v = &_floorVertices[t * 9];
        const glm::vec3 a(v[0], v[1], v[2]);
        const glm::vec3 n = glm::cross(glm::vec3(v[3], v[4], v[5]) - a, glm::vec3(v[6], v[7], v[8]) - a);
        const float len = glm::length(n);
        if (len > 0.0f && n.y / len > minUp)
            grid.triangleAreas[t] = static_cast<unsigned char>(_floorAreas[t] + 1);
    }

    // Tiles are independent until they are stitched together, so they build side by side.
    std::vector<TileOutput> tiles(static_cast<std::size_t>(tileCount));
    const unsigned int hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned int wanted = s.buildThreads > 0 ? static_cast<unsigned int>(s.buildThreads) : hardware;
    const unsigned int workers = std::min(wanted, static_cast<unsigned int>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < tileCount; i = next++) {
            BuildTile(grid, i % grid.tilesX, i / grid.tilesX, tiles[static_cast<std::size_t>(i)]);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    for (unsigned int i = 1; i < workers; ++i) {
        // Short of threads, the ones we have (this one at least) take the remaining tiles.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : helpers) t.join();

    int polygons = 0;
    int mostPolygons = 0;
    for (const TileOutput& tile : tiles) {
        if (!tile.error.empty()) return Fail(tile.error);
        polygons += tile.polygons;
        mostPolygons = std::max(mostPolygons, tile.polygons);
    }
    if (polygons == 0) return Fail("nothing in the geometry is walkable");
    const int polygonBits = BitsFor(static_cast<unsigned int>(mostPolygons));
    if (tileBits + polygonBits > kTileAndPolygonBits)
        return Fail("too many polygons for the navigation mesh");

    // Room for every place's layers as well as the builder's tiles, for places obstacles stand on.
    int layerCount = 0;
    for (const TileOutput& tile : tiles) layerCount += static_cast<int>(tile.layers.size());
    const int meshTileBits = BitsFor(static_cast<unsigned int>(tileCount + layerCount));
    if (meshTileBits > kTileAndPolygonBits - 10)
        return Fail("level too large for the navigation mesh's tiles");
    if (meshTileBits + polygonBits > kTileAndPolygonBits)
        return Fail("too many polygons for the navigation mesh");
    NavMesh::DetourMeshPtr mesh(dtAllocNavMesh(), dtFreeNavMesh);
    if (!mesh) return Fail("out of memory for the Detour mesh");
    dtNavMeshParams params{};
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << meshTileBits;
    params.maxPolys = 1 << (kTileAndPolygonBits - meshTileBits);
    if (dtStatusFailed(mesh->init(&params))) return Fail("Detour refused the mesh layout");
    NavTileCacheParams cacheParams;
    dtTileCacheParams& tc = cacheParams.detour;
    rcVcopy(tc.orig, cfg.bmin);
    tc.cs = cfg.cs;
    tc.ch = cfg.ch;
    tc.width = cfg.tileSize;
    tc.height = cfg.tileSize;
    // The cache turns these back into whole cells by truncating: a hair over the cells keeps them.
    tc.walkableHeight = (static_cast<float>(cfg.walkableHeight) + 0.01f) * cfg.ch;
    tc.walkableRadius = s.agentRadius;
    tc.walkableClimb = (static_cast<float>(cfg.walkableClimb) + 0.01f) * cfg.ch;
    tc.maxSimplificationError = cfg.maxSimplificationError;
    cacheParams.heightOffset = grid.heightOffset;
    auto cache = std::make_unique<NavTileCache>();
    if (!cache->Init(cacheParams, 1 << BitsFor(static_cast<unsigned int>(std::max(layerCount, 1)))))
        return Fail("out of memory for the tile cache");
    for (int i = 0; i < tileCount; ++i) {
        TileOutput& tile = tiles[static_cast<std::size_t>(i)];
        for (TileOutput::Layer& layer : tile.layers) {
            if (!cache->AddLayer(std::exchange(layer.data, nullptr), layer.size))
                return Fail("the tile cache refused a layer");
        }
        if (tile.data == nullptr) continue;
        if (!cache->KeepTile(i % grid.tilesX, i / grid.tilesX, tile.data, tile.size))
            return Fail("out of memory for the tile cache");
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            return Fail("Detour refused a tile");
        }
        tile.data = nullptr;  // the mesh frees it now
    }
    NavMesh::DetourQueryPtr query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        return Fail("could not set up navigation queries");
    }

    NavMeshBuildResult result;
    result.mesh = std::make_unique<NavMesh>(std::move(mesh), std::move(query), polygons, std::move(cache));
    return result;
}

void NavMeshBuilder::BuildTile(const TileGrid& grid, int tileX, int tileZ, TileOutput& out) const {
    rcConfig cfg = grid.base;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid.base.bmin[0] + static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[2] = grid.base.bmin[2] + static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld + 2.0f * border;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld + 2.0f * border;

    auto fail = [&](const char* error) { out.error = error; };
    rcContext ctx(false);
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the heightfield");
    }
    // Triangle floors are few and small next to the rectangles; the rasteriser clips them to the tile.
    if (!grid.triangleAreas.empty() &&
        !rcRasterizeTriangles(&ctx, _floorVertices.data(), grid.triangleAreas.data(),
                              static_cast<int>(grid.triangleAreas.size()), *hf, cfg.walkableClimb)) {
        return fail("could not rasterise the floor triangles");
    }
    for (const FloorRectangle& r : _floorRectangles) {
        if (!StampRectangle(ctx, *hf, r.minXZ, r.maxXZ, r.y, r.area, cfg.walkableClimb)) {
            return fail("could not add a floor rectangle");
        }
    }
    // Obstacles after floors: a floor span merged into an obstacle would otherwise take the floor's area.
    for (const NavObstacle& o : _obstacles) {
        if (!StampObstacle(ctx, *hf, o)) return fail("could not add an obstacle to the heightfield");
    }

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    // Erosion treats a drop to a lower neighbour as a wall already, so the (costly) ledge pass is only
    // needed when there is no radius to erode by.
    if (cfg.walkableRadius == 0) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return fail("could not build the compact heightfield");
    }
    hf.reset();
    if (chf->spanCount == 0) return;  // no floor in this tile
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return fail("could not keep the agent radius clear of walls");
    }
    if (!BuildLayers(cfg, ctx, *chf, tileX, tileZ, out)) return;
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not build the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not split the walkable area into regions");
    }

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("could not trace the region outlines");
    }
    if (contours->nconts == 0) return;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("could not build polygons from the region outlines");
    }
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("could not build the height detail");
    }
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) return;
    if (pmesh->nverts >= 0xffff) return fail("a navigation tile has too many vertices");

    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }
    // A span's top is the top of its cell, half a cell above a floor on the grid; lower the mesh by that
    // so agents' feet touch the floor. Recast also lifts the height-detail vertices one more cell above
    // the polygon corners; take that out too, or sampled heights inside a polygon float a cell high.
    pmesh->bmin[1] -= grid.heightOffset;
    pmesh->bmax[1] -= grid.heightOffset;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= grid.heightOffset + cfg.ch;

    const NavMeshSettings& s = _settings;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("could not pack a Detour tile");
    out.polygons = pmesh->npolys;
}

bool NavMeshBuilder::BuildLayers(const rcConfig& cfg, rcContext& ctx, rcCompactHeightfield& chf, int tileX,
                                 int tileZ, TileOutput& out) {
    LayersPtr layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&ctx, chf, cfg.borderSize, cfg.walkableHeight, *layers)) {
        out.error = "could not split a tile into height layers";
        return false;
    }
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tileX;
        header.ty = tileZ;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        TileOutput::Layer packed;
        packed.data = NavTileCache::MakeLayer(header, layer.heights, layer.areas, layer.cons, packed.size);
        if (packed.data == nullptr) {
            out.error = "could not pack a tile's height layer";
            return false;
        }
        out.layers.push_back(packed);
    }
    return true;
}

}  // namespace lh
