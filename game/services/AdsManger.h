// The ad manager: the one place the game shows interstitials, rewarded videos, banners and the
// app-open ad through.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/AdCallback.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace lh {

class AdNetwork;
class AppOpenAd;
class BannerView;
class ConsentController;
class InterstitialAd;
class RewardedAd;
template <class T>
class TypeBuilder;

// Keeps up to three interstitials and three rewarded videos loaded from a high, a medium and a low ad
// unit (tier -1, 0 and 1), two banners and an app-open ad. Callers hand it a completion that runs
// shortly after an interstitial closes or a reward is earned; every show and every failure leads to a
// fresh request that walks down the tiers. It lives on a splash-scene object that survives scene loads,
// gathers consent and starts the SDK once, and reports everything to the log only.
class AdsManger : public Component {
    LH_COMPONENT(AdsManger, Component)
  public:
    using OnRewardComplete = AdCallback;

    // The network's published test unit (an app-open unit) and a fixed test device; both are only
    // defaults of settings below.
    static constexpr const char* kTestUnitId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestDeviceId = "33BE2250B43518CCDA7DE426D04EE231";
    // A failing low tier is retried after this delay, doubled after each failure up to the cap, and
    // reset by any successful load of that kind (s of game time).
    static constexpr float kLowRetryFirstDelay = 1.0f;
    static constexpr float kLowRetryMaxDelay = 60.0f;

    // The one live manager; a later one removes itself.
    static inline Ref<AdsManger> instance;

    OnRewardComplete _rewardCompleteCallback;  // waiting for the next earned reward
    OnRewardComplete _interCompleteCallback;   // waiting for the next closed interstitial
    OnRewardComplete _appOpenComplete;         // waiting for the next closed app-open ad
    bool _isIntalized = false;                 // the start-up sequence has run
    bool showingAd = false;  // an interstitial or rewarded video is up, its completion not run yet
    bool requestAd = false;  // start the SDK even before consent allows requests
    int InterShowCount = 0;  // interstitials closed since the app started; never lowered
    // Devices the SDK treats as test devices. A setting of the scene object.
    std::vector<std::string> TestDeviceIds{"SIMULATOR", kTestDeviceId};
    // Unset: SDK initialisation not started; false: started (it never turns true).
    static inline std::optional<bool> _admobInitialized;
    Ref<ConsentController> _consentController;  // found or added on the manager's object when not set

    std::shared_ptr<InterstitialAd> interstitialAd;      // low tier
    std::shared_ptr<InterstitialAd> interstitialAdMed;   // medium tier
    std::shared_ptr<InterstitialAd> interstitialAdHigh;  // high tier
    std::shared_ptr<RewardedAd> rewardedAd;              // low tier
    std::shared_ptr<RewardedAd> rewardedAdMed;           // medium tier
    std::shared_ptr<RewardedAd> rewardedAdHigh;          // high tier

    std::string Admob_bannerIdAdaptive = kTestUnitId;
    std::string Admob_mediumBannerId = kTestUnitId;
    std::string Admob_interId;
    std::string Admob_interIdMed;
    std::string Admob_interIdHigh;
    std::string Admob_rewardId;
    std::string Admob_rewardIdMed;
    std::string Admob_rewardIdHigh;
    std::string _adUnitIdAppOpen = kTestUnitId;

    std::shared_ptr<BannerView> _bannerViewAdaptive;
    AdPosition _bannerPostionAdaptive = AdPosition::Bottom;  // as an int in scene files: 0 top … 6 centre
    std::shared_ptr<BannerView> _bannerViewl;                // the medium rectangle
    AdPosition _bannerPostionl = AdPosition::BottomLeft;
    std::shared_ptr<AppOpenAd> _appOpenAd;

    // Lists the scene fields and the methods callable by name (delayed calls, scripts, buttons).
    static void Describe(TypeBuilder<AdsManger>& t);

    // Takes the instance (or removes itself when there is one), starts up, asks for 60 frames per second
    // and survives scene loads.
    void Start() override;
    // SDK set-up, then initialisation when consent allows (or `requestAd`), then consent gathering.
    void Init();
    // Lets the SDK start before consent allows requests, and starts up again.
    void SetRequestAd();

    // Adds the callback to the interstitial completions and shows the best ready tier.
    void ShowInter(OnRewardComplete _callbackMethord);
    // Shows an interstitial with no callback (scripts, buttons).
    void ShowInter() { ShowInter(OnRewardComplete()); }
    // Adds the callback to the reward completions and shows the best ready rewarded tier.
    void ShowReward(OnRewardComplete _callbackMethord);
    // Shows a rewarded video with no callback (scripts, buttons).
    void ShowReward() { ShowReward(OnRewardComplete()); }
    // True when some interstitial tier holds an ad that can be shown.
    bool IfAnyInterAvalible() const;
    // Same as IfAnyInterAvalible.
    bool IfAdmobInterAvalible() const { return IfAnyInterAvalible(); }
    // True when some rewarded tier holds a video that can be shown.
    bool IfAnyRewardAvalible() const;

    // Requests an interstitial of a tier (-1 high, 0 medium, 1 low; anything else nothing); the high
    // tier without an argument. In the main menu nothing is asked right after the first interstitial.
    void RequstAnInter(int v);
    // Requests the high interstitial tier (also by name, after a close).
    void RequstAnInter() { RequstAnInter(-1); }
    // Requests a rewarded video of a tier; the high tier without an argument.
    void RequstAnReward(int v);
    // Requests the high rewarded tier (also by name, after a reward).
    void RequstAnReward() { RequstAnReward(-1); }

    // Loads the high interstitial tier.
    void LoadAdInterAdmobHigh() { LoadInterTier(kHigh); }
    // Loads the medium interstitial tier.
    void LoadAdInterAdmobMed() { LoadInterTier(kMedium); }
    // Loads the low interstitial tier.
    void LoadAdInterAdmob() { LoadInterTier(kLow); }
    // Shows the high interstitial tier when it is ready.
    void ShowAdInterAdmobHigh() { ShowInterTier(kHigh); }
    // Shows the medium interstitial tier when it is ready.
    void ShowAdInterAdmobMed() { ShowInterTier(kMedium); }
    // Shows the low interstitial tier when it is ready.
    void ShowAdInterAdmob() { ShowInterTier(kLow); }
    // Destroys the high interstitial and empties its slot.
    void DestroyAdInterAdmobHigh() { DestroyInterTier(kHigh); }
    // Destroys the medium interstitial and empties its slot.
    void DestroyAdInterAdmobMed() { DestroyInterTier(kMedium); }
    // Destroys the low interstitial and empties its slot.
    void DestroyAdInterAdmob() { DestroyInterTier(kLow); }

    // Loads the high rewarded tier. (The show-if-ready operations below leave `showingAd` and the
    // completions alone.)
    void RequestRewardedAdHigh() { LoadRewardTier(kHigh); }
    // Loads the medium rewarded tier.
    void RequestRewardedAdMed() { LoadRewardTier(kMedium); }
    // Loads the low rewarded tier.
    void RequestRewardedAd() { LoadRewardTier(kLow); }
    // Shows the high rewarded tier with the reward handler.
    void Admob_ShowrewardHigh() { ShowRewardTier(kHigh); }
    // Shows the medium rewarded tier with the reward handler.
    void Admob_ShowrewardMed() { ShowRewardTier(kMedium); }
    // Shows the low rewarded tier with the reward handler.
    void Admob_Showreward() { ShowRewardTier(kLow); }
    // Shows the high rewarded tier with the reward handler if it is ready.
    void Admob_ShowRewardedAdHigh() { ShowRewardTierIfReady(kHigh); }
    // Shows the medium rewarded tier with the reward handler if it is ready.
    void Admob_ShowRewardedAdMed() { ShowRewardTierIfReady(kMedium); }
    // Shows the low rewarded tier with the reward handler if it is ready.
    void Admob_ShowRewardedAd() { ShowRewardTierIfReady(kLow); }

    // Shows the app-open ad when it can be shown, keeping the callback for its close.
    void ShowAdAppOPne(OnRewardComplete _callbackMethord);
    // Shows the app-open ad with no callback.
    void ShowAdAppOPne() { ShowAdAppOPne(OnRewardComplete()); }
    // Loads the app-open ad again, dropping the one held.
    void LoadAdAppOPne();
    // Destroys the app-open ad and empties its slot.
    void DestroyAdAppOPne();

    // Shows both banners, loading the ones that have no ad yet.
    void ShowMediumBanner();
    // Hides both banners; the flag makes no difference.
    void HideMediumBanner(bool isShop);
    // Hides both banners.
    void HideBanner();
    // Kept for callers; banners are shown through ShowMediumBanner, so this only says so.
    void ShowBanner();

    // Makes the adaptive banner view, replacing any earlier one.
    void CreateBannerViewAdaptive();
    // Loads the adaptive banner, making its view first when needed.
    void LoadAdBannerAdaptive();
    // Shows the adaptive banner when its view exists.
    void ShowAdBannerAdaptive();
    // Hides the adaptive banner when its view exists.
    void HideAdBannerAdaptive();
    // Destroys the adaptive banner view.
    void DestroyAdBannerAdaptive();
    // Logs the adaptive banner's response information.
    void LogResponseInfoBannerAdaptive();
    // Makes the medium-rectangle banner view, replacing any earlier one.
    void CreateBannerViewl();
    // Loads the medium-rectangle banner, making its view first when needed.
    void LoadAdBannerl();
    // Shows the medium-rectangle banner when its view exists.
    void ShowAdBannerl();
    // Hides the medium-rectangle banner when its view exists.
    void HideAdBannerl();
    // Destroys the medium-rectangle banner view.
    void DestroyAdBannerl();
    // Logs the medium-rectangle banner's response information.
    void LogResponseInfoBannerl();

    // Runs and clears the interstitial completions and frees the screen; called by name 0.15 s after a
    // close.
    void OnInterClose();
    // Runs and clears the reward completions, and frees the screen ("RewardUser").
    void RewardUser();
    // Runs and clears the app-open completions ("AppOpenCompleted").
    void AppOpenCompleted();

    // Writes a rewarded-ad status line.
    void PrintStatus(const std::string& text);

  private:
    static constexpr int kHigh = -1;
    static constexpr int kMedium = 0;
    static constexpr int kLow = 1;

    AdNetwork& Network() const;
    ConsentController& Consent();
    int ActiveBuildIndex() const;
    void InitializeAdsSdk();
    void GatherConsent();

    // The slot and unit of a tier; only called with a valid tier.
    std::shared_ptr<InterstitialAd>& InterSlot(int tier);
    const std::string& InterUnit(int tier) const;
    std::shared_ptr<RewardedAd>& RewardSlot(int tier);
    const std::string& RewardUnit(int tier) const;
    static bool IsTier(int v) { return v == kHigh || v == kMedium || v == kLow; }
    static int FallbackOf(int tier) { return tier == kHigh ? kMedium : kLow; }

    void LoadInterTier(int tier);
    void InterLoadFailed(int tier);
    void SubscribeInter(int tier, InterstitialAd& ad);
    void ShowInterTier(int tier);
    void DestroyInterTier(int tier);

    void LoadRewardTier(int tier);
    void RewardLoadFailed(int tier);
    void SubscribeReward(int tier, RewardedAd& ad);
    bool RewardReady(int tier);
    void ShowRewardTier(int tier);
    void ShowRewardTierIfReady(int tier);
    void StartRewardShow(RewardedAd& ad);
    void OnRewardEarned();

    void RetryLowInter() { RequstAnInter(kLow); }
    void RetryLowReward() { RequstAnReward(kLow); }
    void ScheduleLowRetry(const char* method, float& delay);

    void SubscribeBanner(BannerView& view);
    void CreateBannerView(std::shared_ptr<BannerView>& view, const std::string& unitId, AdSize size,
                          AdPosition position);
    void LoadBanner(std::shared_ptr<BannerView>& view, void (AdsManger::*create)());
    void ShowBannerView(const std::shared_ptr<BannerView>& view);
    void HideBannerView(const std::shared_ptr<BannerView>& view);
    void DestroyBannerView(std::shared_ptr<BannerView>& view);
    void LogBannerResponse(const std::shared_ptr<BannerView>& view);

    // Runs the completions pending now, each once, then drops them; ones handed over meanwhile stay.
    void RunPending(OnRewardComplete& pending);

    float _interLowRetryDelay = kLowRetryFirstDelay;   // s until the next low interstitial retry
    float _rewardLowRetryDelay = kLowRetryFirstDelay;  // s until the next low rewarded retry
    bool _rewardEarnedThisShow = false;
};

}  // namespace lh
