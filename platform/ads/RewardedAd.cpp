// Showing a rewarded video.
#include "platform/ads/RewardedAd.h"

#include <utility>

namespace lh {

RewardedAd::RewardedAd(AdNetwork& network, std::string unitId, ResponseInfo response)
    : FullScreenAd(network, AdFormat::Rewarded, std::move(unitId), std::move(response)) {}

void RewardedAd::Show(std::function<void(const Reward&)> onEarned) {
    RequestShow(std::move(onEarned));
}

}  // namespace lh
