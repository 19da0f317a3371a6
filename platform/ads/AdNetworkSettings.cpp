// Resetting the simulated ad network's knobs.
#include "platform/ads/AdNetworkSettings.h"

namespace lh {

void AdNetworkSettings::Reset() {
    *this = AdNetworkSettings();
}

}  // namespace lh
