// The simulated ad network: answers to loads, the show clock, banners and the overlay queries.
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/World.h"

namespace lh {

namespace {

AdError MakeError(int code, std::string message) {
    AdError e;
    e.code = code;
    e.message = std::move(message);
    return e;
}

}  // namespace

AdNetwork::AdNetwork(World& world, std::uint64_t seed) : _world(world), _random(seed) {}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Of(World& world) {
    if (AdNetwork* network = world.GetService<AdNetwork>()) return *network;
    return world.AddService<AdNetwork>(world);
}

AdNetwork::Knobs AdNetwork::CurrentKnobs() const {
    Knobs k;
    if (const auto* s = _world.GetService<AdNetworkSettings>()) {
        k.fillRate = std::clamp(s->fillRate, 0.0f, 1.0f);
        k.failLoad = s->failLoad;
        k.failShow = s->failShow;
        k.earnReward = s->earnReward;
        k.loadLatency = std::max(s->loadLatency, 0.0f);
        k.showLength = std::max(s->showLength, 0.0f);
    }
    return k;
}

double AdNetwork::Now() const {
    return _world.GetTime().realtimeSinceStartup;
}

void AdNetwork::Post(double delaySeconds, std::function<void()> action) {
    _queue.Post(Now() + delaySeconds, std::move(action));
}

int AdNetwork::LoadRequestCount(const std::string& unitId) const {
    auto it = _requestsByUnit.find(unitId);
    return it == _requestsByUnit.end() ? 0 : it->second;
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus* status)> onComplete) {
    const bool fails = _simulation.failInitialize;
    Post(CurrentKnobs().loadLatency, [this, fails, done = std::move(onComplete)] {
        if (fails) {
            if (done) done(nullptr);
            return;
        }
        _initialized = true;
        const InitializationStatus status{
            {"SimNetwork", AdapterStatus{AdapterState::Ready, "Simulated network", 12}},
            {"SimMediation", AdapterStatus{AdapterState::Ready, "Simulated mediation", 31}},
        };
        if (done) done(&status);
    });
}

AdNetwork::Answer AdNetwork::Decide(AdFormat format, const std::string& unitId) {
    Answer a;
    a.response = ResponseInfo{"sim-" + std::to_string(++_responseSerial), "SimNetwork", unitId};
    if (unitId.empty()) {
        a.error = MakeError(AdError::kInvalidRequest, "Invalid request: the ad unit id is empty.");
        return a;
    }
    const AdUnitFaults* faults = _simulation.Find(unitId);
    // Banners have no "neither" answer: their loads report through events, not a completion.
    if (faults != nullptr && faults->loadNeither && format != AdFormat::Banner) return a;
    const Knobs k = CurrentKnobs();
    if (k.failLoad || (faults != nullptr && faults->failLoad)) {
        a.error = MakeError(AdError::kNetwork, "Simulated load failure.");
        return a;
    }
    const float rate =
        faults != nullptr && faults->fillRate ? std::clamp(*faults->fillRate, 0.0f, 1.0f) : k.fillRate;
    // Only a fractional rate draws, so runs at 0 or 1 keep the generator untouched.
    a.filled = rate >= 1.0f || (rate > 0.0f && _random.Value() < rate);
    if (!a.filled) a.error = MakeError(AdError::kNoFill, "No fill.");
    return a;
}

template <class T>
void AdNetwork::Load(AdFormat format, const std::string& unitId, LoadCallback<T> onLoaded) {
    ++_loadRequests;
    ++_requestsByUnit[unitId];
    Answer answer = Decide(format, unitId);
    Post(CurrentKnobs().loadLatency, [this, unitId, answer = std::move(answer), done = std::move(onLoaded)] {
        if (!done) return;
        if (answer.filled)
            done(std::make_shared<T>(*this, unitId, answer.response), std::nullopt);
        else
            done(nullptr, answer.error);
    });
}

void AdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& /*request*/,
                                 LoadCallback<InterstitialAd> onLoaded) {
    Load<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(onLoaded));
}

void AdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& /*request*/,
                             LoadCallback<RewardedAd> onLoaded) {
    Load<RewardedAd>(AdFormat::Rewarded, unitId, std::move(onLoaded));
}

void AdNetwork::LoadAppOpen(const std::string& unitId, const AdRequest& /*request*/,
                            LoadCallback<AppOpenAd> onLoaded) {
    Load<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(onLoaded));
}

AdValue AdNetwork::PaidValue(AdFormat format) {
    AdValue v;
    switch (format) {
        case AdFormat::Interstitial:
            v.valueMicros = 15000;
            break;
        case AdFormat::Rewarded:
            v.valueMicros = 30000;
            break;
        case AdFormat::AppOpen:
            v.valueMicros = 8000;
            break;
        case AdFormat::Banner:
            v.valueMicros = 1200;
            break;
    }
    return v;
}

void AdNetwork::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onEarned) {
    if (ad->_destroyed) return;
    if (ad->_used) return FailShow(ad, MakeError(AdError::kNotReady, "The ad has already been shown."));
    ad->_used = true;
    if (_showing && _showing->ad->_destroyed) _showing.reset();
    if (_showing)
        return FailShow(ad, MakeError(AdError::kAlreadyShowing, "Another ad is covering the game."));
    const Knobs k = CurrentKnobs();
    const AdUnitFaults* faults = _simulation.Find(ad->UnitId());
    if (k.failShow || (faults != nullptr && faults->failShow))
        return FailShow(ad, MakeError(AdError::kInternal, "Simulated show failure."));

    ++_shows;
    const bool rewarded = ad->Format() == AdFormat::Rewarded;
    Showing s;
    s.ad = ad;
    s.onEarned = std::move(onEarned);
    s.earns = rewarded && k.earnReward;
    // A video that will not be earned is one the player gives up on halfway.
    s.secondsLeft = rewarded && !s.earns ? k.showLength * 0.5 : k.showLength;
    _showing = std::move(s);
    Post(0.0, [ad] {
        if (!ad->_destroyed) ad->onOpened.Raise();
        if (!ad->_destroyed) ad->onImpression.Raise();
        if (!ad->_destroyed) ad->onPaid.Raise(PaidValue(ad->Format()));
    });
}

void AdNetwork::FailShow(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
    Post(0.0, [ad, error = std::move(error)] {
        if (!ad->_destroyed) ad->onFailedToShow.Raise(error);
    });
}

void AdNetwork::AdvanceShow(double realSeconds) {
    if (!_showing) return;
    if (_showing->ad->_destroyed) {
        _showing.reset();  // taken off screen by its owner; nobody is left to tell
        return;
    }
    if (_showing->closeAsked) return EndShow(false);
    _showing->secondsLeft -= realSeconds;
    if (_showing->secondsLeft <= 1e-9) EndShow(_showing->earns);
}

void AdNetwork::EndShow(bool watchedToEnd) {
    // Off the screen first: a handler may show the next ad at once.
    Showing s = std::move(*_showing);
    _showing.reset();
    if (watchedToEnd && s.earns && s.onEarned) s.onEarned(Reward{});
    if (!s.ad->_destroyed) s.ad->onClosed.Raise();
}

std::optional<FullScreenAdInfo> AdNetwork::CurrentFullScreenAd() const {
    if (!_showing || _showing->closeAsked || _showing->ad->_destroyed) return std::nullopt;
    FullScreenAdInfo info;
    info.format = _showing->ad->Format();
    info.unitId = _showing->ad->UnitId();
    info.secondsLeft = std::max(_showing->secondsLeft, 0.0);
    info.rewarded = info.format == AdFormat::Rewarded;
    return info;
}

bool AdNetwork::CloseCurrentAd() {
    if (!CurrentFullScreenAd()) return false;
    _showing->closeAsked = true;
    return true;
}

bool AdNetwork::ClickCurrentAd() {
    if (!CurrentFullScreenAd()) return false;
    Post(0.0, [ad = _showing->ad] {
        if (!ad->_destroyed) ad->onClicked.Raise();
    });
    return true;
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                        AdPosition position) {
    std::erase_if(_banners, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    auto view = std::make_shared<BannerView>(*this, unitId, size, position);
    _banners.push_back(view);
    return view;
}

void AdNetwork::LoadBanner(const std::shared_ptr<BannerView>& view) {
    ++_loadRequests;
    ++_requestsByUnit[view->UnitId()];
    Answer answer = Decide(AdFormat::Banner, view->UnitId());
    view->_state = BannerView::LoadState::Loading;
    const std::uint64_t serial = ++view->_loadSerial;
    std::weak_ptr<BannerView> weak = view;
    Post(CurrentKnobs().loadLatency, [this, weak, serial, answer = std::move(answer)] {
        auto v = weak.lock();
        if (!v || v->_destroyed || v->_loadSerial != serial) return;
        if (!answer.filled) {
            v->_state = BannerView::LoadState::Failed;
            v->onFailedToLoad.Raise(answer.error.value_or(MakeError(AdError::kInternal, "No ad.")));
            return;
        }
        v->_state = BannerView::LoadState::Loaded;
        v->_response = answer.response;
        v->onLoaded.Raise();
        if (v->_destroyed) return;
        if (v->_visible)
            RecordBannerImpression(v);
        else
            v->_impressionDue = true;
    });
}

void AdNetwork::RecordBannerImpression(const std::shared_ptr<BannerView>& view) {
    std::weak_ptr<BannerView> weak = view;
    Post(0.0, [weak] {
        auto v = weak.lock();
        if (v && !v->_destroyed) v->onImpression.Raise();
        if (v && !v->_destroyed) v->onPaid.Raise(PaidValue(AdFormat::Banner));
    });
}

void AdNetwork::ClickBanner(const std::shared_ptr<BannerView>& view) {
    std::weak_ptr<BannerView> weak = view;
    Post(0.0, [weak] {
        auto v = weak.lock();
        if (v && !v->_destroyed) v->onClicked.Raise();
        if (v && !v->_destroyed) v->onOpened.Raise();
    });
    Post(CurrentKnobs().showLength, [weak] {
        auto v = weak.lock();
        if (v && !v->_destroyed) v->onClosed.Raise();
    });
}

std::vector<BannerInfo> AdNetwork::VisibleBanners() const {
    std::vector<BannerInfo> out;
    for (const auto& w : _banners) {
        auto v = w.lock();
        if (v && v->IsVisible() && v->_state == BannerView::LoadState::Loaded)
            out.push_back(BannerInfo{v->UnitId(), v->Size(), v->Position()});
    }
    return out;
}

void AdNetwork::EarlyUpdate(World& world) {
    _queue.RunDue(Now());
    AdvanceShow(world.GetTime().unscaledDeltaTime);
}

}  // namespace lh
