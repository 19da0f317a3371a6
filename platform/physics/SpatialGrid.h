// The physics world's broad phase: a uniform grid over the floor plan.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace lh {

// Buckets collider slots by the floor cells (x, z) their bounds cover, so that a moving collider only
// looks at its neighbours. Height is left out: a cafe is a floor plan, and stacked things are few.
// Anything spanning more than kMaxCells cells (a floor, a big zone) goes in one list every query sees,
// which keeps the buckets short.
//
// The cells are one flat table over the area the filed things have reached so far (the town's ground
// sets it at load), and every filing is a node from one pool that keeps its freed nodes: someone walking
// onto floor nobody stood on before costs nothing, and neither does a crowd coming and going once the
// busiest moment so far has been seen. Filing something outside the area lays the table out again over
// a larger one. The area stops growing at kMaxAreaCells: whatever lies beyond its edge then is filed in
// the edge cells (and queries there look at those), which stays right, only slower, and is counted.
class SpatialGrid {
  public:
    static constexpr int kMaxCells = 64;
    // The largest table the area may take, in cells: a square of 2 km at the usual 2 m cells.
    static constexpr long long kMaxAreaCells = 1LL << 20;

    // The cells a bounding box covers.
    struct CellRange {
        int x0 = 0;
        int z0 = 0;
        int x1 = -1;
        int z1 = -1;
        bool oversize = false;
        bool operator==(const CellRange&) const = default;
        // True when no cell has been assigned.
        bool Empty() const { return x1 < x0 && !oversize; }
    };

    // cellSize in metres; about twice the size of a person works well.
    explicit SpatialGrid(float cellSize = 2.0f);

    // The cells the bounds min..max cover.
    CellRange RangeOf(const Vector3& min, const Vector3& max) const;
    // Files a slot under every cell of the range.
    void Insert(std::uint32_t slot, const CellRange& range);
    // Takes a slot out of every cell of the range it was filed under.
    void Remove(std::uint32_t slot, const CellRange& range);
    // Calls visit(slot) for every slot filed in a cell of the range and every oversize slot. A slot
    // may be visited more than once; the caller removes repeats.
    template <class F>
    void Query(const CellRange& range, F&& visit) const {
        for (std::uint32_t s : _oversize) visit(s);
        if (_width == 0) return;
        if (range.oversize) {
            for (const Node& n : _nodes)
                if (n.slot != kFreeSlot) visit(n.slot);
            return;
        }
        if (range.Empty()) return;
        const int x0 = ClampX(range.x0);
        const int x1 = ClampX(range.x1);
        const int z0 = ClampZ(range.z0);
        const int z1 = ClampZ(range.z1);
        for (int z = z0; z <= z1; ++z) {
            const std::size_t row = static_cast<std::size_t>(z - _originZ) * static_cast<std::size_t>(_width);
            for (int x = x0; x <= x1; ++x) {
                for (std::int32_t k = _heads[row + static_cast<std::size_t>(x - _originX)]; k >= 0;
                     k = _nodes[static_cast<std::size_t>(k)].next)
                    visit(_nodes[static_cast<std::size_t>(k)].slot);
            }
        }
    }

    // Filings made since the grid was built that lay beyond the largest area and went to its edge.
    long long EdgeFilings() const { return _edgeFilings; }
    // Times the table was laid out over a larger area.
    int Layouts() const { return _layouts; }

  private:
    static constexpr std::uint32_t kFreeSlot = ~std::uint32_t{0};
    // One slot filed under one cell. The cell is kept as asked (it may lie beyond the area's edge), so
    // the filing finds its place again when the area grows.
    struct Node {
        std::uint32_t slot = kFreeSlot;  // kFreeSlot while in the free list
        std::int32_t next = -1;          // the next node of the same cell, or of the free list
        int x = 0;
        int z = 0;
    };

    // The cell of the area nearest to a cell of the plan (itself when inside); the area is laid out.
    int ClampX(int x) const { return std::clamp(x, _originX, _originX + _width - 1); }
    int ClampZ(int z) const { return std::clamp(z, _originZ, _originZ + _depth - 1); }
    std::size_t CellOf(int x, int z) const {
        return static_cast<std::size_t>(ClampZ(z) - _originZ) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(ClampX(x) - _originX);
    }
    // Widens the area to take in the range, when the largest area allows.
    void Reach(const CellRange& range);
    void Layout(int originX, int originZ, int width, int depth);
    void Link(std::int32_t node);

    float _inverseCell;
    int _originX = 0;
    int _originZ = 0;
    int _width = 0;                    // cells across x; 0 before anything is filed
    int _depth = 0;                    // cells across z
    std::vector<std::int32_t> _heads;  // first node of each cell, row by row; -1 when empty
    std::vector<Node> _nodes;
    std::int32_t _freeNodes = -1;
    std::vector<std::uint32_t> _oversize;
    long long _edgeFilings = 0;
    int _layouts = 0;
};

}  // namespace lh
