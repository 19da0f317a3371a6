// An interstitial ad of the simulated network.
#pragma once

#include <string>

#include "platform/ads/FullScreenAd.h"

namespace lh {

// An interstitial: a full-screen ad shown between two moments of play, closed by the player.
class InterstitialAd : public FullScreenAd {
  public:
    // Made by the network when a load fills.
    InterstitialAd(AdNetwork& network, std::string unitId, ResponseInfo response);

    // Covers the game with the ad; onOpened follows on a later frame, or onFailedToShow.
    void Show();
};

}  // namespace lh
