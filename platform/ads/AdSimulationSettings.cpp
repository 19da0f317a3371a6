// Per-unit lookups of the simulated network's faults.
#include "platform/ads/AdSimulationSettings.h"

namespace lh {

const AdUnitFaults* AdSimulationSettings::Find(const std::string& unitId) const {
    auto it = _units.find(unitId);
    return it == _units.end() ? nullptr : &it->second;
}

}  // namespace lh
