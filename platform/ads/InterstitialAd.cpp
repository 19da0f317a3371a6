// Showing an interstitial.
#include "platform/ads/InterstitialAd.h"

#include <utility>

namespace lh {

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unitId, ResponseInfo response)
    : FullScreenAd(network, AdFormat::Interstitial, std::move(unitId), std::move(response)) {}

void InterstitialAd::Show() {
    RequestShow(nullptr);
}

}  // namespace lh
