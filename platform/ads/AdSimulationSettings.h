// Per-run knobs of the simulated ad network that go beyond the network-wide AdNetworkSettings:
// per-unit fill rates and faults, and a failing initialisation.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lh {

// What one ad unit does differently from the network-wide settings.
struct AdUnitFaults {
    std::optional<float> fillRate;  // 0..1 chance that a request fills; unset = the network's rate
    bool failLoad = false;          // every load answers with an error
    bool failShow = false;          // every show fails to open
    bool loadNeither = false;       // a load answers with neither an ad nor an error (a broken adapter)
};

// The simulation's own faults, owned by the ad network. Tests and scripts set them; the network reads
// them at the moment each request or show is made.
class AdSimulationSettings {
  public:
    bool failInitialize = false;  // initialisation completes without a status

    // The faults of one unit, created on first use.
    AdUnitFaults& Unit(const std::string& unitId) { return _units[unitId]; }
    // The faults of one unit, or null when it has none of its own.
    const AdUnitFaults* Find(const std::string& unitId) const;
    // Forgets every per-unit fault.
    void ClearUnits() { _units.clear(); }

  private:
    std::map<std::string, AdUnitFaults> _units;
};

}  // namespace lh
