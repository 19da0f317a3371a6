// The ad manager: start-up, consent and initialisation, the tier waterfall, shows, completions and
// banners.
#include "game/services/AdsManger.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentController.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace lh {

LH_DEFINE_COMPONENT(AdsManger)

namespace {

constexpr int kMainMenuBuildIndex = 1;

std::string ResponseText(const std::optional<ResponseInfo>& response) {
    return response ? response->ToString() : std::string();
}

}  // namespace

void AdsManger::Describe(TypeBuilder<AdsManger>& t) {
    using M = AdsManger;
    t.State("_isIntalized", &M::_isIntalized)
        .State("showingAd", &M::showingAd)
        .Field("requestAd", &M::requestAd)
        .State("InterShowCount", &M::InterShowCount)
        .Field("TestDeviceIds", &M::TestDeviceIds)
        .Field("_consentController", &M::_consentController)
        .Field("Admob_bannerIdAdaptive", &M::Admob_bannerIdAdaptive)
        .Field("Admob_mediumBannerId", &M::Admob_mediumBannerId)
        .Field("Admob_interId", &M::Admob_interId)
        .Field("Admob_interIdMed", &M::Admob_interIdMed)
        .Field("Admob_interIdHigh", &M::Admob_interIdHigh)
        .Field("Admob_rewardId", &M::Admob_rewardId)
        .Field("Admob_rewardIdMed", &M::Admob_rewardIdMed)
        .Field("Admob_rewardIdHigh", &M::Admob_rewardIdHigh)
        .Field("_adUnitIdAppOpen", &M::_adUnitIdAppOpen)
        .Field("_bannerPostionAdaptive", &M::_bannerPostionAdaptive)
        .Field("_bannerPostionl", &M::_bannerPostionl);
    // Delayed calls by name, and what scripts and buttons may call.
    t.Method("OnInterClose", &M::OnInterClose)
        .Method("RewardUser", &M::RewardUser)
        .Method("AppOpenCompleted", &M::AppOpenCompleted)
        .Method("RequstAnInter", static_cast<void (M::*)()>(&M::RequstAnInter))
        .Method("RequstAnInter", static_cast<void (M::*)(int)>(&M::RequstAnInter))
        .Method("RequstAnReward", static_cast<void (M::*)()>(&M::RequstAnReward))
        .Method("RequstAnReward", static_cast<void (M::*)(int)>(&M::RequstAnReward))
        .Method("RetryLowInter", &M::RetryLowInter)
        .Method("RetryLowReward", &M::RetryLowReward)
        .Method("LoadAdAppOPne", &M::LoadAdAppOPne)
        .Method("DestroyAdAppOPne", &M::DestroyAdAppOPne)
        .Method("ShowAdAppOPne", static_cast<void (M::*)()>(&M::ShowAdAppOPne))
        .Method("ShowInter", static_cast<void (M::*)()>(&M::ShowInter))
        .Method("ShowReward", static_cast<void (M::*)()>(&M::ShowReward))
        .Method("IfAnyInterAvalible", &M::IfAnyInterAvalible)
        .Method("IfAdmobInterAvalible", &M::IfAdmobInterAvalible)
        .Method("IfAnyRewardAvalible", &M::IfAnyRewardAvalible)
        .Method("Init", &M::Init)
        .Method("SetRequestAd", &M::SetRequestAd)
        .Method("ShowMediumBanner", &M::ShowMediumBanner)
        .Method("HideMediumBanner", &M::HideMediumBanner)
        .Method("HideBanner", &M::HideBanner)
        .Method("ShowBanner", &M::ShowBanner)
        .Method("LoadAdInterAdmobHigh", &M::LoadAdInterAdmobHigh)
        .Method("LoadAdInterAdmobMed", &M::LoadAdInterAdmobMed)
        .Method("LoadAdInterAdmob", &M::LoadAdInterAdmob)
        .Method("ShowAdInterAdmobHigh", &M::ShowAdInterAdmobHigh)
        .Method("ShowAdInterAdmobMed", &M::ShowAdInterAdmobMed)
        .Method("ShowAdInterAdmob", &M::ShowAdInterAdmob)
        .Method("DestroyAdInterAdmobHigh", &M::DestroyAdInterAdmobHigh)
        .Method("DestroyAdInterAdmobMed", &M::DestroyAdInterAdmobMed)
        .Method("DestroyAdInterAdmob", &M::DestroyAdInterAdmob)
        .Method("RequestRewardedAdHigh", &M::RequestRewardedAdHigh)
        .Method("RequestRewardedAdMed", &M::RequestRewardedAdMed)
        .Method("RequestRewardedAd", &M::RequestRewardedAd)
        .Method("Admob_ShowrewardHigh", &M::Admob_ShowrewardHigh)
        .Method("Admob_ShowrewardMed", &M::Admob_ShowrewardMed)
        .Method("Admob_Showreward", &M::Admob_Showreward)
        .Method("Admob_ShowRewardedAdHigh", &M::Admob_ShowRewardedAdHigh)
        .Method("Admob_ShowRewardedAdMed", &M::Admob_ShowRewardedAdMed)
        .Method("Admob_ShowRewardedAd", &M::Admob_ShowRewardedAd)
        .Method("CreateBannerViewAdaptive", &M::CreateBannerViewAdaptive)
        .Method("LoadAdBannerAdaptive", &M::LoadAdBannerAdaptive)
        .Method("ShowAdBannerAdaptive", &M::ShowAdBannerAdaptive)
        .Method("HideAdBannerAdaptive", &M::HideAdBannerAdaptive)
        .Method("DestroyAdBannerAdaptive", &M::DestroyAdBannerAdaptive)
        .Method("LogResponseInfoBannerAdaptive", &M::LogResponseInfoBannerAdaptive)
        .Method("CreateBannerViewl", &M::CreateBannerViewl)
        .Method("LoadAdBannerl", &M::LoadAdBannerl)
        .Method("ShowAdBannerl", &M::ShowAdBannerl)
        .Method("HideAdBannerl", &M::HideAdBannerl)
        .Method("DestroyAdBannerl", &M::DestroyAdBannerl)
        .Method("LogResponseInfoBannerl", &M::LogResponseInfoBannerl);
}

// ---- start-up, consent and initialisation

void AdsManger::Start() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    instance = this;
    // A first manager means a fresh world, whose ad network has not been started.
    _admobInitialized.reset();
    Init();
    GetWorld().GetTime().targetFrameRate = 60;
    GetWorld().DontDestroyOnLoad(&GameObject());
}

AdNetwork& AdsManger::Network() const {
    return AdNetwork::Of(GetWorld());
}

ConsentController& AdsManger::Consent() {
    if (!_consentController) {
        ConsentController* found = GetComponent<ConsentController>();
        if (found == nullptr) found = GetWorld().FindObjectOfType<ConsentController>();
        if (found == nullptr) found = GameObject().AddComponent<ConsentController>();
        LogError("AdsManger on " + GameObject().Path() + " has no consent controller set; using the one on " +
                 found->GameObject().Path());
        _consentController = found;
    }
    return *_consentController;
}

int AdsManger::ActiveBuildIndex() const {
    if (const auto* scenes = GetWorld().GetService<SceneManager>()) return scenes->ActiveSceneBuildIndex();
    // A world put together by hand (tests) has no build list: its current scene id stands in.
    return GetWorld().CurrentScene();
}

void AdsManger::Init() {
    AdNetwork& network = Network();
    network.SetPauseWhileCovered(true);
    network.SetRaiseEventsOnGameThread(true);
    RequestConfiguration configuration;
    configuration.testDeviceIds = TestDeviceIds;
    network.SetRequestConfiguration(std::move(configuration));
    if (Consent().CanRequestAds() || requestAd) InitializeAdsSdk();
    GatherConsent();
    _isIntalized = true;
}

void AdsManger::InitializeAdsSdk() {
    if (_admobInitialized.has_value()) return;
    _admobInitialized = false;
    LogInfo("Initializing the ad network.");
    Ref<AdsManger> self(this);
    Network().Initialize([self](const InitializationStatus* status) {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        if (status == nullptr) {
            m->LogError("Ad network initialization failed.");
            m->_admobInitialized.reset();
            return;
        }
        for (const auto& [adapter, adapterStatus] : *status)
            m->LogInfo(fmt::format("Adapter {0} is {1}", adapter, AdapterStateName(adapterStatus.state)));
        m->LogInfo("Ad network initialization complete.");
        m->RequstAnInter(kHigh);
        m->RequstAnReward(kHigh);
        m->CreateBannerViewl();
        m->CreateBannerViewAdaptive();
        m->LoadAdAppOPne();
    });
}

void AdsManger::GatherConsent() {
    LogInfo("Gathering consent.");
    Ref<AdsManger> self(this);
    Consent().GatherConsent([self](std::optional<std::string> error) {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        if (error)
            m->LogError("Failed to gather consent with error: " + *error);
        else
            m->LogInfo("Consent status: " + m->Consent().ConsentStatusName());
        if (m->Consent().CanRequestAds()) m->InitializeAdsSdk();
    });
}

void AdsManger::SetRequestAd() {
    if (Consent().CanRequestAds()) return;
    requestAd = true;
    Init();
}

// ---- interstitials

std::shared_ptr<InterstitialAd>& AdsManger::InterSlot(int tier) {
    return tier == kHigh ? interstitialAdHigh : tier == kMedium ? interstitialAdMed : interstitialAd;
}

const std::string& AdsManger::InterUnit(int tier) const {
    return tier == kHigh ? Admob_interIdHigh : tier == kMedium ? Admob_interIdMed : Admob_interId;
}

void AdsManger::RequstAnInter(int v) {
    if (ActiveBuildIndex() == kMainMenuBuildIndex) {
        LogInfo("This is Main Menu");
        if (InterShowCount == 1) return;
    }
    LogInfo("Calling Request Ad with " + std::to_string(v));
    if (IsTier(v)) LoadInterTier(v);
}

void AdsManger::LoadInterTier(int tier) {
    std::shared_ptr<InterstitialAd>& slot = InterSlot(tier);
    if (slot) {
        LogInfo("Destroying interstitial ad.");
        slot->Destroy();
        slot.reset();
    }
    LogInfo("Loading interstitial ad.");
    Ref<AdsManger> self(this);
    Network().LoadInterstitial(
        InterUnit(tier), AdRequest{},
        [self, tier](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            AdsManger* m = self.Get();
            if (m == nullptr) return;
            if (error) {
                m->LogError("Interstitial ad failed to load an ad with error : " + error->ToString());
                return m->InterLoadFailed(tier);
            }
            if (!ad) {
                m->LogError("Unexpected error: Interstitial load event fired with null ad and null error.");
                return m->InterLoadFailed(tier);
            }
            m->LogInfo("Interstitial ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
            m->InterSlot(tier) = ad;
            m->_interLowRetryDelay = kLowRetryFirstDelay;
            m->SubscribeInter(tier, *ad);
        });
}

void AdsManger::InterLoadFailed(int tier) {
    // The low tier falls back on itself: asking again at once would never stop for a unit that
    // keeps failing, so it waits, longer after each failure.
    if (tier == kLow) return ScheduleLowRetry("RetryLowInter", _interLowRetryDelay);
    RequstAnInter(FallbackOf(tier));
}

void AdsManger::ScheduleLowRetry(const char* method, float& delay) {
    if (IsInvoking(method)) return;  // one retry on its way is enough
    Invoke(method, delay);
    delay = std::min(delay * 2.0f, kLowRetryMaxDelay);
}

void AdsManger::SubscribeInter(int tier, InterstitialAd& ad) {
    Ref<AdsManger> self(this);
    ad.onPaid += [self](const AdValue& v) {
        if (self) self->LogInfo(fmt::format("Interstitial ad paid {0} {1}.", v.valueMicros, v.currencyCode));
    };
    ad.onImpression += [self] {
        if (self) self->LogInfo("Interstitial ad recorded an impression.");
    };
    ad.onClicked += [self] {
        if (self) self->LogInfo("Interstitial ad was clicked.");
    };
    ad.onOpened += [self] {
        if (self) self->LogInfo("Interstitial ad full screen content opened.");
    };
    ad.onClosed += [self, tier] {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        m->LogInfo("Interstitial ad full screen content closed.");
        ++m->InterShowCount;
        m->Invoke("OnInterClose", 0.15f);
        m->Invoke(tier == kHigh     ? "DestroyAdInterAdmobHigh"
                  : tier == kMedium ? "DestroyAdInterAdmobMed"
                                    : "DestroyAdInterAdmob",
                  0.25f);
        m->Invoke("RequstAnInter", 0.3f);
    };
    ad.onFailedToShow += [self, tier](const AdError& error) {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        m->LogError("Interstitial ad failed to open full screen content with error : " + error.ToString());
        m->RequstAnInter(FallbackOf(tier));
    };
}

void AdsManger::ShowInterTier(int tier) {
    const std::shared_ptr<InterstitialAd>& slot = InterSlot(tier);
    if (!slot || !slot->CanShowAd()) {
        LogError("Interstitial ad is not ready yet.");
        return;
    }
    LogInfo("Showing interstitial ad.");
    slot->Show();
}

void AdsManger::DestroyInterTier(int tier) {
    std::shared_ptr<InterstitialAd>& slot = InterSlot(tier);
    if (!slot) return;
    LogInfo("Destroying interstitial ad.");
    slot->Destroy();
    slot.reset();
}

bool AdsManger::IfAnyInterAvalible() const {
    for (const auto* slot : {&interstitialAdHigh, &interstitialAdMed, &interstitialAd}) {
        if (*slot && (*slot)->CanShowAd()) return true;
    }
    return false;
}

bool AdsManger::IfAnyRewardAvalible() const {
    for (const auto* slot : {&rewardedAdHigh, &rewardedAdMed, &rewardedAd}) {
        if (*slot && (*slot)->CanShowAd()) return true;
    }
    return false;
}

void AdsManger::ShowInter(OnRewardComplete _callbackMethord) {
    LogInfo("Show Inter Mehtord");
    // Kept even before start-up: a caller waiting on its completion must not wait forever.
    if (!_isIntalized) {
        _interCompleteCallback += _callbackMethord;
        Init();
        return;
    }
    LogInfo("Show Inter Mehtord Is Intialized");
    _interCompleteCallback += _callbackMethord;
    try {
        for (int tier : {kHigh, kMedium, kLow}) {
            const std::shared_ptr<InterstitialAd>& slot = InterSlot(tier);
            if (slot && slot->CanShowAd()) {
                showingAd = true;
                ShowInterTier(tier);
                return;
            }
        }
    } catch (const std::exception& e) {
        LogError(std::string("ShowInter: ") + e.what());
    }
}

// ---- rewarded videos

std::shared_ptr<RewardedAd>& AdsManger::RewardSlot(int tier) {
    return tier == kHigh ? rewardedAdHigh : tier == kMedium ? rewardedAdMed : rewardedAd;
}

const std::string& AdsManger::RewardUnit(int tier) const {
    return tier == kHigh ? Admob_rewardIdHigh : tier == kMedium ? Admob_rewardIdMed : Admob_rewardId;
}

void AdsManger::PrintStatus(const std::string& text) {
    LogInfo(text);
}

void AdsManger::RequstAnReward(int v) {
    LogInfo("Calling Request Rewar Ad with " + std::to_string(v));
    if (IsTier(v)) LoadRewardTier(v);
}

void AdsManger::LoadRewardTier(int tier) {
    PrintStatus("requesting Reward");
    // The destroyed ad stays in the slot until the answer; it reads as not ready meanwhile.
    if (const std::shared_ptr<RewardedAd>& slot = RewardSlot(tier)) slot->Destroy();
    Ref<AdsManger> self(this);
    Network().LoadRewarded(RewardUnit(tier), AdRequest{},
                           [self, tier](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                               AdsManger* m = self.Get();
                               if (m == nullptr) return;
                               if (error) {
                                   m->PrintStatus("Rewarded ad failed to load with error: " + error->message);
                                   return m->RewardLoadFailed(tier);
                               }
                               if (!ad) {
                                   m->PrintStatus("Rewarded ad failed to load.");
                                   return m->RewardLoadFailed(tier);
                               }
                               m->PrintStatus("Rewarded ad loaded.");
                               m->RewardSlot(tier) = ad;
                               m->_rewardLowRetryDelay = kLowRetryFirstDelay;
                               m->SubscribeReward(tier, *ad);
                           });
}

void AdsManger::RewardLoadFailed(int tier) {
    if (tier == kLow) return ScheduleLowRetry("RetryLowReward", _rewardLowRetryDelay);
    RequstAnReward(FallbackOf(tier));
}

void AdsManger::SubscribeReward(int tier, RewardedAd& ad) {
    Ref<AdsManger> self(this);
    ad.onPaid += [self](const AdValue&) {
        if (self) self->PrintStatus("------------Rewarding 123");
    };
    ad.onImpression += [self] {
        if (self) self->PrintStatus("Rewarded ad recorded an impression.");
    };
    ad.onClicked += [self] {
        if (self) self->PrintStatus("Rewarded ad recorded a click.");
    };
    ad.onOpened += [self] {
        if (self) self->PrintStatus("Rewarded ad opening.");
    };
    ad.onClosed += [self] {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        m->PrintStatus("Rewarded ad closed.");
        // Closed before the end: the completions wait for a later earned reward, but the game is no
        // longer covered, and the used video is replaced so the player can try again.
        if (!m->_rewardEarnedThisShow) {
            m->showingAd = false;
            m->Invoke("RequstAnReward", 0.25f);
        }
    };
    ad.onFailedToShow += [self, tier](const AdError& error) {
        AdsManger* m = self.Get();
        if (m == nullptr) return;
        if (tier == kLow) m->PrintStatus("Rewarded ad failed to show with error: " + error.message);
        m->RequstAnReward(FallbackOf(tier));
    };
}

bool AdsManger::RewardReady(int tier) {
    try {
        const std::shared_ptr<RewardedAd>& slot = RewardSlot(tier);
        return slot && slot->CanShowAd();
    } catch (const std::exception&) {
        return false;
    }
}

void AdsManger::StartRewardShow(RewardedAd& ad) {
    _rewardEarnedThisShow = false;
    Ref<AdsManger> self(this);
    ad.Show([self](const Reward&) {
        if (self) self->OnRewardEarned();
    });
}

void AdsManger::OnRewardEarned() {
    _rewardEarnedThisShow = true;
    Invoke("RewardUser", 0.15f);
    Invoke("RequstAnReward", 0.25f);
}

void AdsManger::ShowRewardTier(int tier) {
    const std::shared_ptr<RewardedAd> slot = RewardSlot(tier);
    if (!slot) {
        PrintStatus("Rewarded ad is not ready yet.");
        return;
    }
    StartRewardShow(*slot);
}

void AdsManger::ShowRewardTierIfReady(int tier) {
    if (!RewardReady(tier)) {
        PrintStatus("Rewarded ad is not ready yet.");
        return;
    }
    StartRewardShow(*RewardSlot(tier));
}

void AdsManger::ShowReward(OnRewardComplete _callbackMethord) {
    // Kept even before start-up: a caller waiting on its completion must not wait forever.
    if (!_isIntalized) {
        _rewardCompleteCallback += _callbackMethord;
        Init();
        return;
    }
    _rewardCompleteCallback += _callbackMethord;
    try {
        PrintStatus("Showing rewarded ad.");
        for (int tier : {kHigh, kMedium, kLow}) {
            if (RewardReady(tier)) {
                showingAd = true;
                ShowRewardTier(tier);
                return;
            }
        }
        PrintStatus("No rewarded ad is ready.");
    } catch (const std::exception& e) {
        LogError(std::string("ShowReward: ") + e.what());
    }
}

// ---- completions

void AdsManger::RunPending(OnRewardComplete& pending) {
    if (!pending) return;
    // The pending value holds these calls while they run and drops exactly them afterwards, so a
    // completion handed over by one of them waits for the next run instead of being lost.
    const OnRewardComplete due = pending;
    for (const OnRewardComplete::Call& call : due.Calls()) {
        try {
            call();
        } catch (const std::exception& e) {
            LogError(std::string("An ad completion failed: ") + e.what());
        }
    }
    pending.DropFirst(due.Count());
}

void AdsManger::OnInterClose() {
    RunPending(_interCompleteCallback);
    showingAd = false;
    LogInfo("On Itern is colsed delgate");
}

void AdsManger::RewardUser() {
    RunPending(_rewardCompleteCallback);
    showingAd = false;
}

void AdsManger::AppOpenCompleted() {
    RunPending(_appOpenComplete);
}

// ---- app-open ad

void AdsManger::LoadAdAppOPne() {
    if (_appOpenAd) DestroyAdAppOPne();
    LogInfo("Loading app open ad.");
    Ref<AdsManger> self(this);
    Network().LoadAppOpen(
        _adUnitIdAppOpen, AdRequest{}, [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
            AdsManger* m = self.Get();
            if (m == nullptr) return;
            if (error) {
                m->LogError("App open ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                m->LogError(
                    "Unexpected error: App open ad load event fired with  null ad and null "
                    "error.");
                return;
            }
            m->LogInfo("App open ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
            m->_appOpenAd = ad;
            Ref<AdsManger> owner(m);
            ad->onPaid += [owner](const AdValue& v) {
                if (owner)
                    owner->LogInfo(fmt::format("App open ad paid {0} {1}.", v.valueMicros, v.currencyCode));
            };
            ad->onImpression += [owner] {
                if (owner) owner->LogInfo("App open ad recorded an impression.");
            };
            ad->onClicked += [owner] {
                if (owner) owner->LogInfo("App open ad was clicked.");
            };
            ad->onOpened += [owner] {
                if (owner) owner->LogInfo("App open ad full screen content opened.");
            };
            ad->onClosed += [owner] {
                if (!owner) return;
                owner->LogInfo("App open ad full screen content closed.");
                owner->Invoke("LoadAdAppOPne", 1.0f);
                owner->Invoke("AppOpenCompleted", 1.0f);
            };
            ad->onFailedToShow += [owner](const AdError& e) {
                if (!owner) return;
                owner->LogError("App open ad failed to open full screen content with error : " +
                                e.ToString());
                owner->Invoke("LoadAdAppOPne", 1.0f);
            };
        });
}

void AdsManger::DestroyAdAppOPne() {
    if (!_appOpenAd) return;
    LogInfo("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AdsManger::ShowAdAppOPne(OnRewardComplete _callbackMethord) {
    if (!_appOpenAd || !_appOpenAd->CanShowAd()) {
        LogError("App open ad is not ready yet.");
        return;
    }
    _appOpenComplete += _callbackMethord;
    _appOpenAd->Show();
}

// ---- banners

void AdsManger::SubscribeBanner(BannerView& view) {
    Ref<AdsManger> self(this);
    std::weak_ptr<BannerView> weak = view.weak_from_this();
    view.onLoaded += [self, weak] {
        if (!self) return;
        const auto v = weak.lock();
        self->LogInfo("Banner view loaded an ad with response : " +
                      ResponseText(v ? v->GetResponseInfo() : std::nullopt));
    };
    view.onFailedToLoad += [self](const AdError& error) {
        if (self) self->LogError("Banner view failed to load an ad with error : " + error.ToString());
    };
    view.onPaid += [self](const AdValue& v) {
        if (self) self->LogInfo(fmt::format("Banner view paid {0} {1}.", v.valueMicros, v.currencyCode));
    };
    view.onImpression += [self] {
        if (self) self->LogInfo("Banner view recorded an impression.");
    };
    view.onClicked += [self] {
        if (self) self->LogInfo("Banner view was clicked.");
    };
    view.onOpened += [self] {
        if (self) self->LogInfo("Banner view full screen content opened.");
    };
    view.onClosed += [self] {
        if (self) self->LogInfo("Banner view full screen content closed.");
    };
}

void AdsManger::CreateBannerView(std::shared_ptr<BannerView>& view, const std::string& unitId, AdSize size,
                                 AdPosition position) {
    LogInfo("Creating banner view.");
    if (view) DestroyBannerView(view);
    // Positions come from the scene file as numbers; one outside the list would leave the banner nowhere.
    if (static_cast<int>(position) < static_cast<int>(AdPosition::Top) ||
        static_cast<int>(position) > static_cast<int>(AdPosition::Center)) {
        LogError("AdsManger on " + GameObject().Path() + ": banner position " +
                 std::to_string(static_cast<int>(position)) + " is not one of 0 to 6; using the bottom");
        position = AdPosition::Bottom;
    }
    view = Network().CreateBannerView(unitId, size, position);
    SubscribeBanner(*view);
    LogInfo("Banner view created.");
}

void AdsManger::LoadBanner(std::shared_ptr<BannerView>& view, void (AdsManger::*create)()) {
    if (!view) (this->*create)();
    LogInfo("Loading banner ad.");
    view->LoadAd(AdRequest{});
}

void AdsManger::ShowBanner() {
    LogInfo("ShowBanner: banners are shown through ShowMediumBanner");
}

void AdsManger::ShowBannerView(const std::shared_ptr<BannerView>& view) {
    if (!view) return;
    LogInfo("Showing banner view.");
    view->Show();
}

void AdsManger::HideBannerView(const std::shared_ptr<BannerView>& view) {
    if (!view) return;
    LogInfo("Hiding banner view.");
    view->Hide();
}

void AdsManger::DestroyBannerView(std::shared_ptr<BannerView>& view) {
    if (!view) return;
    LogInfo("Destroying banner view.");
    view->Destroy();
    view.reset();
}

void AdsManger::LogBannerResponse(const std::shared_ptr<BannerView>& view) {
    if (!view) return;
    if (const auto response = view->GetResponseInfo()) LogInfo(response->ToString());
}

void AdsManger::CreateBannerViewAdaptive() {
    CreateBannerView(_bannerViewAdaptive, Admob_bannerIdAdaptive,
                     AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), _bannerPostionAdaptive);
}
void AdsManger::LoadAdBannerAdaptive() {
    LoadBanner(_bannerViewAdaptive, &AdsManger::CreateBannerViewAdaptive);
}
void AdsManger::ShowAdBannerAdaptive() {
    ShowBannerView(_bannerViewAdaptive);
}
void AdsManger::HideAdBannerAdaptive() {
    HideBannerView(_bannerViewAdaptive);
}
void AdsManger::DestroyAdBannerAdaptive() {
    DestroyBannerView(_bannerViewAdaptive);
}
void AdsManger::LogResponseInfoBannerAdaptive() {
    LogBannerResponse(_bannerViewAdaptive);
}

void AdsManger::CreateBannerViewl() {
    CreateBannerView(_bannerViewl, Admob_mediumBannerId, AdSize::MediumRectangle(), _bannerPostionl);
}
void AdsManger::LoadAdBannerl() {
    LoadBanner(_bannerViewl, &AdsManger::CreateBannerViewl);
}
void AdsManger::ShowAdBannerl() {
    ShowBannerView(_bannerViewl);
}
void AdsManger::HideAdBannerl() {
    HideBannerView(_bannerViewl);
}
void AdsManger::DestroyAdBannerl() {
    DestroyBannerView(_bannerViewl);
}
void AdsManger::LogResponseInfoBannerl() {
    LogBannerResponse(_bannerViewl);
}

void AdsManger::ShowMediumBanner() {
    if (!_isIntalized) {
        Init();
        return;
    }
    try {
        // Start-up makes both views without loading them; a view that never asked for an ad is loaded
        // here, or it would stay empty for good.
        if (_bannerViewAdaptive) {
            ShowAdBannerAdaptive();
            if (_bannerViewAdaptive->State() == BannerView::LoadState::NotRequested) LoadAdBannerAdaptive();
        } else {
            LoadAdBannerAdaptive();
        }
        if (_bannerViewl) {
            ShowAdBannerl();
            if (_bannerViewl->State() == BannerView::LoadState::NotRequested) LoadAdBannerl();
        } else {
            LoadAdBannerl();
        }
    } catch (...) {
        // Banners never stop the game.
    }
}

void AdsManger::HideMediumBanner(bool /*isShop*/) {
    HideBanner();
}

void AdsManger::HideBanner() {
    HideAdBannerAdaptive();
    HideAdBannerl();
}

}  // namespace lh
