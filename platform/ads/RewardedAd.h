// A rewarded video of the simulated network.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace lh {

// A rewarded video: the player earns the reward by watching to the end; closing it early earns nothing.
class RewardedAd : public FullScreenAd {
  public:
    // Made by the network when a load fills.
    RewardedAd(AdNetwork& network, std::string unitId, ResponseInfo response);

    // Covers the game with the video; `onEarned` runs (before onClosed) when it was watched to the end.
    void Show(std::function<void(const Reward&)> onEarned);
};

}  // namespace lh
