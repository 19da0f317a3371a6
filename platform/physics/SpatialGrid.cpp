// Filing collider slots under floor cells.
#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace lh {

SpatialGrid::SpatialGrid(float cellSize) : _inverseCell(1.0f / std::max(cellSize, 0.01f)) {}

SpatialGrid::CellRange SpatialGrid::RangeOf(const Vector3& min, const Vector3& max) const {
    // Clamp first: a stray huge coordinate must not overflow the cell index.
    static constexpr float kLimit = 1.0e9f;
    auto cell = [this](float v) {
        return static_cast<int>(std::floor(std::clamp(v * _inverseCell, -kLimit, kLimit)));
    };
    CellRange r;
    if (!std::isfinite(min.x + min.z + max.x + max.z)) {
        // A broken transform: keep it where every query still sees it rather than losing it.
        r.oversize = true;
        return r;
    }
    r.x0 = cell(min.x);
    r.z0 = cell(min.z);
    r.x1 = cell(max.x);
    r.z1 = cell(max.z);
    const long long cells =
        (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.z1) - r.z0 + 1);
    r.oversize = cells > kMaxCells;
    return r;
}

void SpatialGrid::Insert(std::uint32_t slot, const CellRange& range) {
    if (range.oversize) {
        _oversize.push_back(slot);
        return;
    }
    // A cell's list only ever grows, to the most that stood in it at once: start it at room for a small
    // group, so people gathering round one desk don't each grow it (and allocate mid-game).
    constexpr std::size_t kFirstRoom = 16;
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            std::vector<std::uint32_t>& slots = _cells[Key(x, z)];
            if (slots.capacity() == 0) slots.reserve(kFirstRoom);
            slots.push_back(slot);
        }
    }
}

void SpatialGrid::Remove(std::uint32_t slot, const CellRange& range) {
    if (range.oversize) {
        std::erase(_oversize, slot);
        return;
    }
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int z = range.z0; z <= range.z1; ++z) {
            auto it = _cells.find(Key(x, z));
            if (it == _cells.end()) continue;
            // Empty cells stay: people walk back and forth over the same floor.
            std::erase(it->second, slot);
        }
    }
}

}  // namespace lh
