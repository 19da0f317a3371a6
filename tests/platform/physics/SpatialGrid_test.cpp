// The broad phase's grid against brute force: whatever is filed, moved and taken out, a query sees every
// slot filed in its cells and none that left, wherever on (or off) the map they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/SpatialGrid.h"

namespace lh {

namespace {
using CellRange = SpatialGrid::CellRange;

bool Meets(const CellRange& a, const CellRange& b) {
    if (a.oversize || b.oversize) return true;
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.z0 <= b.z1 && b.z0 <= a.z1;
}

std::set<std::uint32_t> Visited(const SpatialGrid& grid, const CellRange& range) {
    std::set<std::uint32_t> seen;
    grid.Query(range, [&](std::uint32_t s) { seen.insert(s); });
    return seen;
}
}  // namespace

TEST(SpatialGridTest, QueriesAgreeWithBruteForceWhileThingsComeMoveAndGo) {
    struct Case {
        const char* name;
        float spread;      // m: things stand in a square this wide round the origin
        float farOff;      // m: the second group stands this far out on both axes
        bool exact;        // queries see only what shares a cell (nothing was filed past the edge)
        bool edgeFilings;  // something lay beyond the largest area
    };
    const Case cases[] = {
        {"a cafe", 30.0f, 0.0f, true, false},
        {"a town the area grows over", 30.0f, 400.0f, true, false},
        {"something far beyond the largest area", 30.0f, 1.0e7f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpatialGrid grid(2.0f);
        Random random(7);
        constexpr std::uint32_t kSlots = 120;
        std::vector<CellRange> filed(kSlots);
        std::vector<bool> in(kSlots, false);
        auto place = [&](std::uint32_t slot) {
            // Every tenth stands in a second group, far off, where they still meet each other.
            const float off = slot % 10 == 0 ? c.farOff : 0.0f;
            const Vector3 at(off + random.Range(-c.spread, c.spread), 0.0f,
                             off + random.Range(-c.spread, c.spread));
            // Mostly people and desks; now and then a floor wider than any cell list.
            const float half = slot % 17 == 0 ? 80.0f : random.Range(0.2f, 3.0f);
            return grid.RangeOf(at - Vector3(half), at + Vector3(half));
        };
        for (int round = 0; round < 400; ++round) {
            const auto slot = static_cast<std::uint32_t>(random.Range(0, static_cast<int>(kSlots) - 1));
            if (in[slot]) grid.Remove(slot, filed[slot]);
            in[slot] = random.Range(0, 4) != 0;  // a fifth of the time it leaves
            if (in[slot]) {
                filed[slot] = place(slot);
                grid.Insert(slot, filed[slot]);
            }
            const CellRange probe = place(static_cast<std::uint32_t>(round) + 1);
            const std::set<std::uint32_t> seen = Visited(grid, probe);
            for (std::uint32_t s = 0; s < kSlots; ++s) {
                const bool shares = in[s] && Meets(filed[s], probe);
                const bool mayBeSeen = shares || (in[s] && !c.exact);
                EXPECT_TRUE(!shares || seen.contains(s)) << "round " << round << " missed slot " << s;
                EXPECT_TRUE(mayBeSeen || !seen.contains(s)) << "round " << round << " saw slot " << s;
            }
        }
        EXPECT_EQ(grid.EdgeFilings() > 0, c.edgeFilings);
        // The area is laid out again only as it widens, a few times at most.
        EXPECT_LE(grid.Layouts(), 8);
    }
}

}  // namespace lh
