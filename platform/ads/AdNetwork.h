// The simulated advertising SDK: one engine service per world that fills, shows and times ads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdEventQueue.h"
#include "platform/ads/AdSimulationSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Service.h"

namespace lh {

class World;
class FullScreenAd;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;
class BannerView;

// Stands in for the phone's advertising SDK. Every answer and event comes back from a world frame (the
// game thread), never inside the call that asked, and never sooner than the next frame. Loads take
// `loadLatency` and shows `showLength` seconds of real time, so ads finish while the game is paused and,
// headless, as frames pass. Fill rate, latency, show length, earning and injected failures come from the
// world's AdNetworkSettings (defaults when it has none) and, per unit, from Simulation(). Fill draws
// use the network's own generator, so ads never shift the game's draws.
class AdNetwork : public Service {
  public:
    static constexpr std::uint64_t kDefaultSeed = 0x6C616E686F757365ULL;

    template <class T>
    using LoadCallback = std::function<void(std::shared_ptr<T> ad, std::optional<AdError> error)>;

    // The network of one world; `seed` starts its fill draws.
    explicit AdNetwork(World& world, std::uint64_t seed = kDefaultSeed);
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;
    ~AdNetwork() override;

    // The world's network, added to it on first use.
    static AdNetwork& Of(World& world);

    // Phones pause the game while a full-screen ad covers it; the option is kept for the front ends.
    void SetPauseWhileCovered(bool on) { _pauseWhileCovered = on; }
    // Whether the pause-while-covered option was switched on.
    bool PauseWhileCovered() const { return _pauseWhileCovered; }
    // Events always arrive on the game thread here; the option is kept so set-up can be checked.
    void SetRaiseEventsOnGameThread(bool on) { _eventsOnGameThread = on; }
    // Whether set-up asked for events on the game thread.
    bool RaisesEventsOnGameThread() const { return _eventsOnGameThread; }
    // Settings for every later request (test devices).
    void SetRequestConfiguration(RequestConfiguration configuration) {
        _configuration = std::move(configuration);
    }
    // The configuration set-up passed in.
    const RequestConfiguration& GetRequestConfiguration() const { return _configuration; }

    // Starts the SDK. The completion gets the adapters' states, or null when initialisation failed.
    void Initialize(std::function<void(const InitializationStatus* status)> onComplete);
    // True once an initialisation has succeeded.
    bool IsInitialized() const { return _initialized; }

    // Asks for an ad for a unit. The completion gets an ad, or a load error, or (as an injected fault)
    // neither.
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onLoaded);
    // Asks for a rewarded video, answered like LoadInterstitial.
    void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> onLoaded);
    // Asks for an app-open ad, answered like LoadInterstitial.
    void LoadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> onLoaded);
    // Makes a banner view for a unit; it asks for nothing until LoadAd.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);

    // The full-screen ad now covering the game, for the front end's overlay; none when the game is clear.
    std::optional<FullScreenAdInfo> CurrentFullScreenAd() const;
    // The overlay's close button: ends the covering ad on the next frame. A rewarded video closed before
    // its end earns nothing. False when nothing covers the game.
    bool CloseCurrentAd();
    // The player taps the covering ad. False when nothing covers the game.
    bool ClickCurrentAd();
    // Banners on screen with an ad in them, in creation order.
    std::vector<BannerInfo> VisibleBanners() const;

    // The simulation's own per-unit faults.
    AdSimulationSettings& Simulation() { return _simulation; }
    // Restarts the fill draws from a seed (a run's seed, for replays).
    void Seed(std::uint64_t seed) { _random.Seed(seed); }
    // Load requests made so far (banners included), in all and for one unit.
    int LoadRequestCount() const { return _loadRequests; }
    // Load requests made so far for one unit.
    int LoadRequestCount(const std::string& unitId) const;
    // Full-screen ads that opened so far.
    int ShowCount() const { return _shows; }
    // Answers and events still on their way.
    std::size_t PendingCount() const { return _queue.Size(); }

    // Delivers due answers and events, then runs the show clock, before components update.
    void EarlyUpdate(World& world) override;

  private:
    friend class FullScreenAd;
    friend class BannerView;

    // The network-wide knobs of this moment.
    struct Knobs {
        float fillRate = 1.0f;
        bool failLoad = false;
        bool failShow = false;
        bool earnReward = true;
        float loadLatency = 0.5f;  // s of real time
        float showLength = 5.0f;   // s of real time
    };
    // How one request will be answered.
    struct Answer {
        bool filled = false;
        std::optional<AdError> error;  // neither filled nor an error: the broken-adapter fault
        ResponseInfo response;
    };
    // The full-screen ad on screen.
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        std::function<void(const Reward&)> onEarned;
        double secondsLeft = 0.0;
        bool earns = false;  // a rewarded video that will be watched to the end
        bool closeAsked = false;
    };

    std::weak_ptr<int> AliveToken() const { return _alive; }
    Knobs CurrentKnobs() const;
    double Now() const;
    void Post(double delaySeconds, std::function<void()> action);
    Answer Decide(AdFormat format, const std::string& unitId);
    template <class T>
    void Load(AdFormat format, const std::string& unitId, LoadCallback<T> onLoaded);
    void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onEarned);
    void FailShow(const std::shared_ptr<FullScreenAd>& ad, AdError error);
    void AdvanceShow(double realSeconds);
    void EndShow(bool watchedToEnd);
    void LoadBanner(const std::shared_ptr<BannerView>& view);
    void RecordBannerImpression(const std::shared_ptr<BannerView>& view);
    void ClickBanner(const std::shared_ptr<BannerView>& view);
    static AdValue PaidValue(AdFormat format);

    World& _world;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // ads and views check it before calling back
    AdSimulationSettings _simulation;
    Random _random;
    AdEventQueue _queue;
    RequestConfiguration _configuration;
    bool _pauseWhileCovered = false;
    bool _eventsOnGameThread = false;
    bool _initialized = false;
    std::optional<Showing> _showing;
    std::vector<std::weak_ptr<BannerView>> _banners;
    int _loadRequests = 0;
    std::map<std::string, int> _requestsByUnit;
    int _shows = 0;
    std::uint64_t _responseSerial = 0;
};

}  // namespace lh
