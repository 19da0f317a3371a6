// Showing an app-open ad.
#include "platform/ads/AppOpenAd.h"

#include <utility>

namespace lh {

AppOpenAd::AppOpenAd(AdNetwork& network, std::string unitId, ResponseInfo response)
    : FullScreenAd(network, AdFormat::AppOpen, std::move(unitId), std::move(response)) {}

void AppOpenAd::Show() {
    RequestShow(nullptr);
}

}  // namespace lh
