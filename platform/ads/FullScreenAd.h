// A loaded full-screen ad of the simulated network: what interstitial, rewarded and app-open ads share.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace lh {

class AdNetwork;

// One ad that the network filled. It can be shown once; after a show, or once destroyed, it answers
// "cannot show". A destroyed ad raises no more events. It stays safe to hold after its network is gone.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    // Made by the network when a load fills.
    FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId, ResponseInfo response);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    // Interstitial, rewarded or app-open.
    AdFormat Format() const { return _format; }
    // The ad unit that filled it.
    const std::string& UnitId() const { return _unitId; }
    // True while the ad is loaded and has been neither shown nor destroyed.
    bool CanShowAd() const;
    // Frees the ad: it cannot be shown and raises nothing more.
    void Destroy();
    // True once Destroy was called.
    bool IsDestroyed() const { return _destroyed; }
    // The answer that brought this ad; none once destroyed.
    std::optional<ResponseInfo> GetResponseInfo() const;

    AdEvent<const AdValue&> onPaid;
    AdEvent<> onImpression;
    AdEvent<> onClicked;
    AdEvent<> onOpened;  // the ad covers the game
    AdEvent<> onClosed;  // the player is back in the game
    AdEvent<const AdError&> onFailedToShow;

  protected:
    // Puts the ad on screen through its network; `onEarned` runs when a rewarded video has been watched.
    void RequestShow(std::function<void(const Reward&)> onEarned);

  private:
    friend class AdNetwork;
    AdNetwork* LiveNetwork() const;

    AdNetwork* _network;
    std::weak_ptr<int> _networkAlive;
    AdFormat _format;
    std::string _unitId;
    ResponseInfo _response;
    bool _used = false;  // a show was asked for
    bool _destroyed = false;
};

}  // namespace lh
