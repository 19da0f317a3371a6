// How the simulated ad network behaves this run: fill, injected failures, rewards and timings.
#pragma once

#include "platform/core/Service.h"

namespace lh {

// The network-wide knobs of the simulated ad network, set by scripts (`ads fill`, `ads fail`, `ads earn`)
// and read by the simulated SDK each time it loads or shows an ad. Values outside their ranges are
// clamped by the reader.
class AdNetworkSettings : public Service {
  public:
    float fillRate = 1.0f;     // 0..1, share of load requests that get an ad
    bool failLoad = false;     // every load fails with an error
    bool failShow = false;     // every show fails with an error
    bool earnReward = true;    // rewarded videos are watched to the end (false: closed early)
    float loadLatency = 0.5f;  // s of real time from a load request to its answer
    float showLength = 5.0f;   // s of real time a full-screen ad stays up

    // Back to the defaults above (a fresh run).
    void Reset();
};

}  // namespace lh
