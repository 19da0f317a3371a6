// Readiness, destruction and showing of a full-screen ad.
#include "platform/ads/FullScreenAd.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace lh {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId, ResponseInfo response)
    : _network(&network),
      _networkAlive(network.AliveToken()),
      _format(format),
      _unitId(std::move(unitId)),
      _response(std::move(response)) {}

AdNetwork* FullScreenAd::LiveNetwork() const {
    return _networkAlive.expired() ? nullptr : _network;
}

bool FullScreenAd::CanShowAd() const {
    return !_used && !_destroyed && LiveNetwork() != nullptr;
}

void FullScreenAd::Destroy() {
    _destroyed = true;
}

std::optional<ResponseInfo> FullScreenAd::GetResponseInfo() const {
    if (_destroyed) return std::nullopt;
    return _response;
}

void FullScreenAd::RequestShow(std::function<void(const Reward&)> onEarned) {
    if (AdNetwork* network = LiveNetwork()) network->Show(shared_from_this(), std::move(onEarned));
}

}  // namespace lh
