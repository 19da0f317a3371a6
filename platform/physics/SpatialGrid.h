// The physics world's broad phase: a uniform grid over the floor plan.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace lh {

// Buckets collider slots by the floor cells (x, z) their bounds cover, so that a moving collider only
// looks at its neighbours. Height is left out: a cafe is a floor plan, and stacked things are few.
// Anything spanning more than kMaxCells cells (a floor, a big zone) goes in one list every query sees,
// which keeps the buckets short.
class SpatialGrid {
  public:
    static constexpr int kMaxCells = 64;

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
        const long long cells = static_cast<long long>(range.x1 - range.x0 + 1) * (range.z1 - range.z0 + 1);
        if (range.oversize || cells > static_cast<long long>(_cells.size())) {
            for (const auto& [key, slots] : _cells) {
                const int x = KeyX(key);
                const int z = KeyZ(key);
                if (range.oversize || (x >= range.x0 && x <= range.x1 && z >= range.z0 && z <= range.z1))
                    for (std::uint32_t s : slots) visit(s);
            }
            return;
        }
        for (int x = range.x0; x <= range.x1; ++x) {
            for (int z = range.z0; z <= range.z1; ++z) {
                auto it = _cells.find(Key(x, z));
                if (it != _cells.end())
                    for (std::uint32_t s : it->second) visit(s);
            }
        }
    }

  private:
    static std::int64_t Key(int x, int z) {
        return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(z);
    }
    static int KeyX(std::int64_t key) { return static_cast<int>(key >> 32); }
    static int KeyZ(std::int64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }

    float _inverseCell;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> _cells;
    std::vector<std::uint32_t> _oversize;
};

}  // namespace lh
