// The price arithmetic of PC parts.
#include "game/stations/PartPrice.h"

#include <cstdint>
#include <limits>

#include "game/state/GameKeys.h"

namespace lh {

namespace {
int Clamped(std::int64_t value) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < 0 ? 0 : (value > kMax ? kMax : value));
}
}  // namespace

int PartPrice::BasePrice(PcComponents kind) {
    switch (kind) {
        case PcComponents::Table:
            return GameKeys::_pcTablePrice;
        case PcComponents::Chair:
            return GameKeys::_pcChairPrice;
        case PcComponents::Monitor:
            return GameKeys::_pcMonitorPrice;
        case PcComponents::CPU:
            return GameKeys::_pcCPUPrice;
        case PcComponents::Keyboard:
            return GameKeys::_pcKeyboardPrice;
        case PcComponents::Mouse:
            return GameKeys::_pcMousePrice;
        case PcComponents::PC:
            break;
    }
    return 0;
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
