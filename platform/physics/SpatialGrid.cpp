// Filing collider slots under floor cells.
#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {
// Cells of room kept round the area on each side when it is laid out, at the least.
constexpr long long kMargin = 16;
}  // namespace

SpatialGrid::SpatialGrid(float cellSize) : _inverseCell(1.0f / std::max(cellSize, 0.01f)) {
    // Room for the filings of a busy cafe from the start; the pool only grows past its busiest moment.
    _nodes.reserve(1024);
}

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

void SpatialGrid::Reach(const CellRange& range) {
    if (range.x1 < range.x0 || range.z1 < range.z0) return;
    if (_width > 0 && range.x0 >= _originX && range.x1 < _originX + _width && range.z0 >= _originZ &&
        range.z1 < _originZ + _depth)
        return;
    long long x0 = range.x0;
    long long x1 = range.x1;
    long long z0 = range.z0;
    long long z1 = range.z1;
    if (_width > 0) {
        x0 = std::min<long long>(x0, _originX);
        x1 = std::max<long long>(x1, static_cast<long long>(_originX) + _width - 1);
        z0 = std::min<long long>(z0, _originZ);
        z1 = std::max<long long>(z1, static_cast<long long>(_originZ) + _depth - 1);
    }
    // Room to spare round the new area (a quarter of its extent), less where the largest area
    // does not allow that much; none at all and it is left as it is.
    long long padX = std::max(kMargin, (x1 - x0 + 1) / 4);
    long long padZ = std::max(kMargin, (z1 - z0 + 1) / 4);
    for (;;) {
        const long long width = x1 - x0 + 1 + 2 * padX;
        const long long depth = z1 - z0 + 1 + 2 * padZ;
        if (width * depth <= kMaxAreaCells) {
            Layout(static_cast<int>(x0 - padX), static_cast<int>(z0 - padZ), static_cast<int>(width),
                   static_cast<int>(depth));
            return;
        }
        if (padX == 0 && padZ == 0) return;
        padX /= 2;
        padZ /= 2;
    }
}

void SpatialGrid::Layout(int originX, int originZ, int width, int depth) {
    _originX = originX;
    _originZ = originZ;
    _width = width;
    _depth = depth;
    ++_layouts;
    _heads.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth), -1);
    for (std::size_t k = 0; k < _nodes.size(); ++k)
        if (_nodes[k].slot != kFreeSlot) Link(static_cast<std::int32_t>(k));
}

void SpatialGrid::Link(std::int32_t node) {
    Node& n = _nodes[static_cast<std::size_t>(node)];
    std::int32_t& head = _heads[CellOf(n.x, n.z)];
    n.next = head;
    head = node;
}

void SpatialGrid::Insert(std::uint32_t slot, const CellRange& range) {
    Reach(range);
    if (range.oversize) {
        _oversize.push_back(slot);
        return;
    }
    for (int z = range.z0; z <= range.z1; ++z) {
        for (int x = range.x0; x <= range.x1; ++x) {
            std::int32_t k = _freeNodes;
            if (k >= 0) {
                _freeNodes = _nodes[static_cast<std::size_t>(k)].next;
            } else {
                k = static_cast<std::int32_t>(_nodes.size());
                _nodes.emplace_back();
            }
            Node& n = _nodes[static_cast<std::size_t>(k)];
            n.slot = slot;
            n.x = x;
            n.z = z;
            Link(k);
            if (x != ClampX(x) || z != ClampZ(z)) ++_edgeFilings;
        }
    }
}

void SpatialGrid::Remove(std::uint32_t slot, const CellRange& range) {
    if (range.oversize) {
        std::erase(_oversize, slot);
        return;
    }
    if (_width == 0) return;
    for (int z = range.z0; z <= range.z1; ++z) {
        for (int x = range.x0; x <= range.x1; ++x) {
            std::int32_t* link = &_heads[CellOf(x, z)];
            while (*link >= 0) {
                Node& n = _nodes[static_cast<std::size_t>(*link)];
                if (n.slot == slot && n.x == x && n.z == z) {
                    const std::int32_t k = *link;
                    *link = n.next;
                    n.slot = kFreeSlot;
                    n.next = _freeNodes;
                    _freeNodes = k;
                    break;
                }
                link = &n.next;
            }
        }
    }
}

}  // namespace lh
