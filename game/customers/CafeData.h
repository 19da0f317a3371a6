// The pair of a customer and the station it was sent to.
#pragma once

#include "platform/core/Object.h"

namespace lh {

class AIController;
class PCSlot;

// One customer on its way to, seated at or waiting beside a station, kept by the customer manager
// until the customer has finished with the station. Pairs are told apart by their customer or station.
struct CafeData {
    Ref<AIController> ai;
    Ref<PCSlot> pc;

    CafeData() = default;
    // The customer first, then the station.
    CafeData(AIController* customer, PCSlot* station);
};

}  // namespace lh
