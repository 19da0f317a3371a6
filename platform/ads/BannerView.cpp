// Loading, showing and hiding a banner view.
#include "platform/ads/BannerView.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace lh {

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : _network(&network),
      _networkAlive(network.AliveToken()),
      _unitId(std::move(unitId)),
      _size(size),
      _position(position) {}

AdNetwork* BannerView::LiveNetwork() const {
    return _networkAlive.expired() ? nullptr : _network;
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (_destroyed) return;
    if (AdNetwork* network = LiveNetwork()) network->LoadBanner(shared_from_this());
}

void BannerView::Show() {
    if (_destroyed) return;
    _visible = true;
    if (_impressionDue) {
        _impressionDue = false;
        if (AdNetwork* network = LiveNetwork()) network->RecordBannerImpression(shared_from_this());
    }
}

void BannerView::Hide() {
    _visible = false;
}

void BannerView::Destroy() {
    _destroyed = true;
    _visible = false;
    _response.reset();
}

std::optional<ResponseInfo> BannerView::GetResponseInfo() const {
    if (_destroyed) return std::nullopt;
    return _response;
}

void BannerView::Click() {
    if (!IsVisible() || _state != LoadState::Loaded) return;
    if (AdNetwork* network = LiveNetwork()) network->ClickBanner(shared_from_this());
}

}  // namespace lh
