// An app-open ad of the simulated network.
#pragma once

#include <string>

#include "platform/ads/FullScreenAd.h"

namespace lh {

// An app-open ad: a full-screen ad shown when the player comes back to the game.
class AppOpenAd : public FullScreenAd {
  public:
    // Made by the network when a load fills.
    AppOpenAd(AdNetwork& network, std::string unitId, ResponseInfo response);

    // Covers the game with the ad; onOpened follows on a later frame, or onFailedToShow.
    void Show();
};

}  // namespace lh
