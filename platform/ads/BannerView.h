// A banner view of the simulated network: a strip or rectangle ad that sits over the game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace lh {

class AdNetwork;

// One banner slot on the screen. It shows its ad once loaded unless hidden; a new load replaces the
// ad it shows. A destroyed view raises nothing more. Safe to hold after its network is gone.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    // Where a view is in its loading.
    enum class LoadState { NotRequested, Loading, Loaded, Failed };

    // Made by the network (AdNetwork::CreateBannerView).
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Asks for an ad; onLoaded or onFailedToLoad follows on a later frame.
    void LoadAd(const AdRequest& request);
    // Puts the view on screen (it is on screen from creation until hidden).
    void Show();
    // Takes the view off the screen; its ad stays loaded.
    void Hide();
    // Frees the view: it leaves the screen and raises nothing more.
    void Destroy();
    // The answer that brought the current ad; none before a load filled, or once destroyed.
    std::optional<ResponseInfo> GetResponseInfo() const;
    // The player taps the banner: clicked and opened now, closed when they come back.
    void Click();

    // The ad unit it loads from.
    const std::string& UnitId() const { return _unitId; }
    // Its size on screen.
    const AdSize& Size() const { return _size; }
    // Where it sits on screen.
    AdPosition Position() const { return _position; }
    // True while it is meant to be on screen (it shows only once loaded).
    bool IsVisible() const { return _visible && !_destroyed; }
    // How far its latest load got.
    LoadState State() const { return _state; }
    // True once Destroy was called.
    bool IsDestroyed() const { return _destroyed; }

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onFailedToLoad;
    AdEvent<const AdValue&> onPaid;
    AdEvent<> onImpression;
    AdEvent<> onClicked;
    AdEvent<> onOpened;
    AdEvent<> onClosed;

  private:
    friend class AdNetwork;
    AdNetwork* LiveNetwork() const;

    AdNetwork* _network;
    std::weak_ptr<int> _networkAlive;
    std::string _unitId;
    AdSize _size;
    AdPosition _position;
    bool _visible = true;
    bool _destroyed = false;
    bool _impressionDue = false;  // loaded while hidden: the impression comes with the next Show
    LoadState _state = LoadState::NotRequested;
    std::uint64_t _loadSerial = 0;  // answers to an earlier load are dropped
    std::optional<ResponseInfo> _response;
};

}  // namespace lh
