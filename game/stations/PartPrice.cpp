// The price arithmetic of PC parts.
#include "game/stations/PartPrice.h"

#include <cstdint>
#include <limits>

#include "game/stations/PartKinds.h"

namespace lh {

namespace {
int Clamped(std::int64_t value) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < 0 ? 0 : (value > kMax ? kMax : value));
}
}  // namespace

int PartPrice::BasePrice(PcComponents kind) {
    const PartKind* row = PartKinds::Of(kind);
    return row != nullptr ? row->basePrice : 0;
}

int PartPrice::VisitPrice(PcComponents kind, int index) {
    const PartKind* row = PartKinds::Of(kind);
    if (row == nullptr || index < 0) return 0;
    return Clamped((static_cast<std::int64_t>(index) + 1) * row->visitPriceStep);
}

int PartPrice::Cost(PcComponents kind, int index) {
    if (index < 0) return 0;
    return Clamped((static_cast<std::int64_t>(index) + 1) * BasePrice(kind));
}

int PartPrice::Refund(PcComponents kind, int index) {
    if (index < 0) return 0;
    // (float) base × 0.5 × (index + 1), truncated: the same as halving the cost and rounding down.
    return Clamped((static_cast<std::int64_t>(index) + 1) * BasePrice(kind) / 2);
}

}  // namespace lh
