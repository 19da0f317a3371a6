// The customer and station pair.
#include "game/customers/CafeData.h"

#include "game/customers/AIController.h"
#include "game/stations/PCSlot.h"

namespace lh {

CafeData::CafeData(AIController* customer, PCSlot* station) : ai(customer), pc(station) {}

}  // namespace lh
