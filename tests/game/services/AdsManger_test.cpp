// The ad manager against the simulated network: start-up and consent, the tier waterfall and its retry,
// completions held until they run once, the main-menu rule, the app-open ad and the banners.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/services/AdsManger.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentController.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/World.h"

namespace lh {

namespace {

constexpr double kStep = 1.0 / 60.0;

// Unit ids of the tiers, by kind and tier index (-1, 0, 1).
std::string UnitOf(bool rewarded, int tier) {
    const char* kind = rewarded ? "reward" : "inter";
    const char* level = tier == -1 ? "high" : tier == 0 ? "med" : "low";
    return std::string(kind) + "-" + level;
}

}  // namespace

// One run: a world with the ad services and, once made, a manager on a splash-scene object. It notes the
// frame of every load request per unit, so tests can tell "at once" from "later".
class AdRig {
  public:
    AdRig() {
        log.SetCapture(true);
        log.SetMuted(true);
        settings = &world.AddService<AdNetworkSettings>();
        net = &AdNetwork::Of(world);
        consent = &ConsentInformation::Of(world);
    }

    // Makes a manager with its consent controller and the tier units.
    AdsManger* MakeManager(const std::string& name = "Ads") {
        SceneObject* o = world.CreateObject(name);
        auto* consentController = o->AddComponent<ConsentController>();
        auto* m = o->AddComponent<AdsManger>();
        m->_consentController = consentController;
        m->Admob_interIdHigh = UnitOf(false, -1);
        m->Admob_interIdMed = UnitOf(false, 0);
        m->Admob_interId = UnitOf(false, 1);
        m->Admob_rewardIdHigh = UnitOf(true, -1);
        m->Admob_rewardIdMed = UnitOf(true, 0);
        m->Admob_rewardId = UnitOf(true, 1);
        m->_adUnitIdAppOpen = "appopen";
        m->Admob_bannerIdAdaptive = "banner-adaptive";
        m->Admob_mediumBannerId = "banner-rect";
        return m;
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) {
            std::vector<int> before;
            for (bool rewarded : {false, true})
                for (int tier : {-1, 0, 1}) before.push_back(Requests(rewarded, tier));
            world.Step(kStep);
            std::size_t k2 = 0;
            for (bool rewarded : {false, true})
                for (int tier : {-1, 0, 1}) {
                    if (Requests(rewarded, tier) > before[k2++])
                        requestFrames[UnitOf(rewarded, tier)].push_back(world.GetTime().frameCount);
                }
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void FailUnit(bool rewarded, int tier, bool fail = true) {
        net->Simulation().Unit(UnitOf(rewarded, tier)).fillRate = fail ? 0.0f : 1.0f;
    }
    void FailAll(bool fail = true) {
        for (bool rewarded : {false, true})
            for (int tier : {-1, 0, 1}) FailUnit(rewarded, tier, fail);
    }
    int Requests(bool rewarded, int tier) const { return net->LoadRequestCount(UnitOf(rewarded, tier)); }
    // The frames at which a tier's unit was asked for an ad.
    const std::vector<std::int64_t>& RequestFrames(bool rewarded, int tier) {
        return requestFrames[UnitOf(rewarded, tier)];
    }
    int Lines(const std::string& text) const {
        return static_cast<int>(std::count_if(log.Captured().begin(), log.Captured().end(),
                                              [&](const LogLine& l) { return l.text == text; }));
    }
    bool Logged(const std::string& text, LogLevel level) const {
        return std::any_of(log.Captured().begin(), log.Captured().end(),
                           [&](const LogLine& l) { return l.text == text && l.level == level; });
    }
    // Index of the first line equal to the text, or -1.
    int IndexOf(const std::string& text) const {
        const auto& lines = log.Captured();
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].text == text) return static_cast<int>(k);
        return -1;
    }

    Log log;
    World world{log};
    AdNetworkSettings* settings = nullptr;
    AdNetwork* net = nullptr;
    ConsentInformation* consent = nullptr;
    std::map<std::string, std::vector<std::int64_t>> requestFrames;
};

class AdsMangerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Every name the manager schedules must be callable by name.
        EXPECT_FALSE(log.CapturedContains("Trying to Invoke method")) << "a delayed call has no method";
    }

    AdsManger* MakeManager(const std::string& name = "Ads") { return rig.MakeManager(name); }
    // A manager that has started, gathered consent and initialised the SDK, with its first ads in.
    AdsManger* Started() {
        AdsManger* m = MakeManager();
        Seconds(2.0);
        return m;
    }
    void Frames(int n) { rig.Frames(n); }
    void Seconds(double s) { rig.Seconds(s); }
    void FailUnit(bool rewarded, int tier, bool fail = true) { rig.FailUnit(rewarded, tier, fail); }
    void FailAll(bool fail = true) { rig.FailAll(fail); }
    int Requests(bool rewarded, int tier) const { return rig.Requests(rewarded, tier); }
    int Lines(const std::string& text) const { return rig.Lines(text); }
    bool Logged(const std::string& text, LogLevel level) const { return rig.Logged(text, level); }
    int IndexOf(const std::string& text) const { return rig.IndexOf(text); }
    // Shows one interstitial through the manager and lets it play to its close.
    void WatchInter(AdsManger& m) {
        ASSERT_TRUE(m.IfAnyInterAvalible());
        m.ShowInter();
        Seconds(5.1);
    }

    AdRig rig;
    Log& log = rig.log;
    World& world = rig.world;
    AdNetworkSettings* settings = rig.settings;
    AdNetwork* net = rig.net;
    ConsentInformation* consent = rig.consent;
};

TEST_F(AdsMangerTest, StartUpTakesTheInstanceInitialisesOnceAndLoadsTheFirstAds) {
    AdsManger* m = MakeManager();
    Frames(1);
    EXPECT_EQ(AdsManger::instance.Get(), m);
    EXPECT_TRUE(m->_isIntalized);
    EXPECT_EQ(world.GetTime().targetFrameRate, 60);
    EXPECT_EQ(m->GameObject().SceneId(), kPersistentScene);
    EXPECT_TRUE(net->PauseWhileCovered());
    EXPECT_TRUE(net->RaisesEventsOnGameThread());
    EXPECT_EQ(net->GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", AdsManger::kTestDeviceId}));
    Seconds(2.0);
    EXPECT_TRUE(Logged("Consent status: Obtained", LogLevel::Info));
    EXPECT_EQ(Lines("Initializing the ad network."), 1);
    EXPECT_TRUE(Logged("Adapter SimNetwork is Ready", LogLevel::Info));
    EXPECT_TRUE(m->_admobInitialized.has_value());
    EXPECT_FALSE(*m->_admobInitialized);
    // After initialisation, in this order: both high tiers, both banner views (unloaded), the app-open ad.
    const int inter = IndexOf("Calling Request Ad with -1");
    const int reward = IndexOf("Calling Request Rewar Ad with -1");
    const int banner = IndexOf("Creating banner view.");
    const int appOpen = IndexOf("Loading app open ad.");
    EXPECT_TRUE(inter >= 0 && inter < reward && reward < banner && banner < appOpen);
    ASSERT_TRUE(m->interstitialAdHigh);
    ASSERT_TRUE(m->rewardedAdHigh);
    ASSERT_TRUE(m->_appOpenAd);
    EXPECT_FALSE(m->interstitialAdMed);
    ASSERT_TRUE(m->_bannerViewl && m->_bannerViewAdaptive);
    EXPECT_EQ(m->_bannerViewl->Size(), AdSize::MediumRectangle());
    EXPECT_EQ(m->_bannerViewAdaptive->State(), BannerView::LoadState::NotRequested);
    EXPECT_EQ(net->LoadRequestCount(), 3);
}

TEST_F(AdsMangerTest, ConsentDecidesWhenTheSdkStarts) {
    struct Case {
        const char* name;
        ConsentAnswer answer;
        ConsentStatus earlierRun;
        bool setRequestAd;     // SetRequestAd after start-up
        bool initialized;      // the SDK was started
        bool beforeGathering;  // …already before consent was gathered
        const char* errorLine;
    };
    const Case cases[] = {
        {"allowed now", ConsentAnswer::Allowed, ConsentStatus::Unknown, false, true, false, nullptr},
        {"allowed in an earlier run", ConsentAnswer::Allowed, ConsentStatus::Obtained, false, true, true,
         nullptr},
        {"not yet", ConsentAnswer::NotYet, ConsentStatus::Unknown, false, false, false, nullptr},
        {"not yet, then asked to request anyway", ConsentAnswer::NotYet, ConsentStatus::Unknown, true, true,
         false, nullptr},
        {"form error", ConsentAnswer::Error, ConsentStatus::Unknown, false, false, false,
         "Failed to gather consent with error: Consent form unavailable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdRig r;
        r.consent->answer = c.answer;
        r.consent->SetStatus(c.earlierRun);
        AdsManger* m = r.MakeManager();
        r.Seconds(1.0);
        if (c.setRequestAd) {
            m->SetRequestAd();
            EXPECT_TRUE(m->requestAd);
            r.Seconds(1.0);
        }
        const int firstStart = r.IndexOf("Initializing the ad network.");
        const int firstGather = r.IndexOf("Gathering consent.");
        EXPECT_EQ(r.Lines("Initializing the ad network."), c.initialized ? 1 : 0);
        EXPECT_EQ(r.net->IsInitialized(), c.initialized);
        if (c.initialized) {
            EXPECT_EQ(firstStart < firstGather, c.beforeGathering);
        }
        if (c.errorLine != nullptr) {
            EXPECT_TRUE(r.Logged(c.errorLine, LogLevel::Error));
        }
        EXPECT_EQ(r.Lines("Gathering consent."), c.setRequestAd ? 2 : 1);
    }
}

TEST_F(AdsMangerTest, FailedInitialisationMayStartAgain) {
    net->Simulation().failInitialize = true;
    AdsManger* m = Started();
    EXPECT_TRUE(Logged("Ad network initialization failed.", LogLevel::Error));
    EXPECT_FALSE(m->_admobInitialized.has_value());
    EXPECT_FALSE(m->interstitialAdHigh);
    net->Simulation().failInitialize = false;
    m->Init();  // gathers consent again, whose completion starts the SDK
    Seconds(2.0);
    EXPECT_EQ(Lines("Initializing the ad network."), 2);
    EXPECT_TRUE(m->interstitialAdHigh);
}

TEST_F(AdsMangerTest, FailingUnitsWalkDownTheTiersAtOnce) {
    struct Case {
        bool failHigh, failMed, failLow;
        int loadedTier;  // 2: none
    };
    const Case cases[] = {
        {false, false, false, -1}, {true, false, false, 0}, {true, true, false, 1}, {true, true, true, 2}};
    for (bool rewarded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rewarded ? "rewarded" : "interstitial") + " failing " +
                         (c.failHigh ? "H" : "") + (c.failMed ? "M" : "") + (c.failLow ? "L" : ""));
            AdRig r;
            r.FailUnit(rewarded, -1, c.failHigh);
            r.FailUnit(rewarded, 0, c.failMed);
            r.FailUnit(rewarded, 1, c.failLow);
            AdsManger* m = r.MakeManager();
            r.Seconds(4.0);
            const auto& high = r.RequestFrames(rewarded, -1);
            const auto& med = r.RequestFrames(rewarded, 0);
            const auto& low = r.RequestFrames(rewarded, 1);
            ASSERT_EQ(high.size(), 1U);
            ASSERT_EQ(med.size(), c.failHigh ? 1U : 0U);
            if (c.failHigh) {
                // Asked in the frame the failure came back: one load latency (0.5 s) after the high tier.
                EXPECT_NEAR(static_cast<double>(med[0] - high[0]), 30.0, 1.0);
            }
            ASSERT_EQ(low.empty(), !(c.failHigh && c.failMed));
            if (!low.empty()) {
                EXPECT_NEAR(static_cast<double>(low[0] - med[0]), 30.0, 1.0);
            }
            const bool loaded[3] = {
                rewarded ? m->rewardedAdHigh != nullptr : m->interstitialAdHigh != nullptr,
                rewarded ? m->rewardedAdMed != nullptr : m->interstitialAdMed != nullptr,
                rewarded ? m->rewardedAd != nullptr : m->interstitialAd != nullptr};
            for (int tier = -1; tier <= 1; ++tier) {
                EXPECT_EQ(loaded[tier + 1], tier == c.loadedTier) << "tier " << tier;
            }
            if (c.failLow) {
                // A failing low unit is asked again, but after a pause.
                ASSERT_EQ(low.size(), 2U);
                EXPECT_NEAR(static_cast<double>(low[1] - low[0]), 90.0, 1.0);
            }
        }
    }
}

TEST_F(AdsMangerTest, FailingLowTierRetriesWithADoublingDelayResetBySuccess) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        AdRig r;
        r.FailAll();
        AdsManger* m = r.MakeManager();
        const auto& low = r.RequestFrames(rewarded, 1);
        r.Seconds(300.0);
        ASSERT_GE(low.size(), 9U);
        // Each retry waits for the answer (0.5 s) and then 1, 2, 4, … up to 60 s.
        const double delays[] = {1, 2, 4, 8, 16, 32, 60, 60};
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(static_cast<double>(low[k + 1] - low[k]) / 60.0, delays[k] + 0.5, 0.05)
                << "retry " << k + 1;
        }
        // A success resets the delay: the next failure is retried after 1 s again.
        r.FailUnit(rewarded, 1, false);
        r.Seconds(61.0);
        ASSERT_TRUE(rewarded ? m->rewardedAd != nullptr : m->interstitialAd != nullptr);
        r.FailUnit(rewarded, 1);
        const std::size_t before = low.size();
        if (rewarded) {
            m->RequstAnReward(1);
        } else {
            m->RequstAnInter(1);
        }
        const std::int64_t asked = r.world.GetTime().frameCount;
        r.Seconds(2.0);
        ASSERT_EQ(low.size(), before + 1);
        EXPECT_NEAR(static_cast<double>(low.back() - asked) / 60.0, 1.5, 0.05);
    }
}

TEST_F(AdsMangerTest, MainMenuSkipsTheRequestOnlyRightAfterTheFirstInterstitial) {
    AdsManger* m = Started();
    world.SetCurrentScene(1);
    for (int count : {0, 1, 2, 3}) {
        SCOPED_TRACE(count);
        m->InterShowCount = count;
        log.ClearCaptured();
        const int before = Requests(false, -1);
        m->RequstAnInter(-1);
        EXPECT_TRUE(Logged("This is Main Menu", LogLevel::Info));
        EXPECT_EQ(Requests(false, -1) - before, count == 1 ? 0 : 1);
        EXPECT_EQ(Lines("Calling Request Ad with -1"), count == 1 ? 0 : 1);
    }
    world.SetCurrentScene(2);
    m->InterShowCount = 1;
    log.ClearCaptured();
    m->RequstAnInter(-1);
    EXPECT_FALSE(log.CapturedContains("This is Main Menu"));
    EXPECT_EQ(Lines("Calling Request Ad with -1"), 1);
}

TEST_F(AdsMangerTest, TierIndexOutsideTheTiersRequestsNothing) {
    AdsManger* m = Started();
    const int before = net->LoadRequestCount();
    m->RequstAnInter(7);
    m->RequstAnReward(-2);
    EXPECT_TRUE(Logged("Calling Request Ad with 7", LogLevel::Info));
    EXPECT_TRUE(Logged("Calling Request Rewar Ad with -2", LogLevel::Info));
    Seconds(1.0);
    EXPECT_EQ(net->LoadRequestCount(), before);
}

TEST_F(AdsMangerTest, InterstitialCallbackWaitsForTheNextCloseAndRunsOnce) {
    FailAll();
    AdsManger* m = Started();
    int runs = 0;
    m->ShowInter([&runs] { ++runs; });
    EXPECT_FALSE(m->showingAd);
    EXPECT_FALSE(net->CurrentFullScreenAd()) << "nothing ready, nothing shown";
    EXPECT_EQ(m->_interCompleteCallback.Count(), 1U);

    FailAll(false);
    m->RequstAnInter(-1);
    Seconds(0.6);
    ASSERT_TRUE(m->IfAnyInterAvalible());
    m->ShowInter();
    EXPECT_TRUE(m->showingAd);
    EXPECT_TRUE(Logged("Showing interstitial ad.", LogLevel::Info));
    Seconds(5.0);
    ASSERT_TRUE(Logged("Interstitial ad full screen content closed.", LogLevel::Info));
    EXPECT_EQ(m->InterShowCount, 1);
    Frames(7);  // 0.12 s after the close
    EXPECT_EQ(runs, 0);
    Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(m->showingAd);
    EXPECT_FALSE(m->_interCompleteCallback);
    EXPECT_TRUE(Logged("On Itern is colsed delgate", LogLevel::Info));
    // Then the shown ad is destroyed and a fresh high tier is asked for.
    const int before = Requests(false, -1);
    Seconds(0.2);
    EXPECT_FALSE(m->interstitialAdHigh);
    EXPECT_EQ(Requests(false, -1), before + 1);
    Seconds(0.6);
    WatchInter(*m);
    Seconds(0.5);
    EXPECT_EQ(runs, 1) << "ran once, then cleared";
    EXPECT_EQ(m->InterShowCount, 2);
}

TEST_F(AdsMangerTest, PendingRewardCallbacksAllRunInOrderAfterTheNextEarnedReward) {
    FailUnit(true, -1);
    FailUnit(true, 0);
    FailUnit(true, 1);
    AdsManger* m = Started();
    std::vector<int> order;
    m->ShowReward([&order] { order.push_back(1); });
    m->ShowReward([&order] { order.push_back(2); });
    EXPECT_FALSE(net->CurrentFullScreenAd());
    EXPECT_TRUE(Logged("No rewarded ad is ready.", LogLevel::Info));

    FailUnit(true, -1, false);
    m->RequstAnReward(-1);
    Seconds(0.6);
    m->ShowReward();
    EXPECT_TRUE(m->showingAd);
    Seconds(5.0 + 0.1);
    EXPECT_TRUE(order.empty()) << "0.15 s after the reward";
    Seconds(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(m->_rewardCompleteCallback);
    EXPECT_FALSE(m->showingAd);
    Seconds(0.6);  // the new video asked for 0.25 s after the reward
    ASSERT_TRUE(m->rewardedAdHigh && m->rewardedAdHigh->CanShowAd());
    m->ShowReward();
    Seconds(6.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "cleared after their run";
}

TEST_F(AdsMangerTest, RewardedClosedEarlyKeepsTheCallbacksButFreesTheScreenAndReloads) {
    for (bool closeButton : {false, true}) {
        SCOPED_TRACE(closeButton ? "close button" : "earn off");
        AdsManger::instance.Reset();
        log.ClearCaptured();
        AdsManger* m = Started();
        settings->earnReward = !closeButton ? false : true;
        int runs = 0;
        m->ShowReward([&runs] { ++runs; });
        ASSERT_TRUE(m->showingAd);
        if (closeButton) {
            Seconds(1.0);
            ASSERT_TRUE(net->CloseCurrentAd());
        }
        Seconds(5.0);
        EXPECT_TRUE(Logged("Rewarded ad closed.", LogLevel::Info));
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(m->_rewardCompleteCallback.Count(), 1U);
        EXPECT_FALSE(m->showingAd);
        ASSERT_TRUE(m->rewardedAdHigh && m->rewardedAdHigh->CanShowAd()) << "a fresh video was loaded";
        settings->earnReward = true;
        m->ShowReward();
        Seconds(5.5);
        EXPECT_EQ(runs, 1) << "runs with the next earned reward";
        world.DestroyImmediate(&m->GameObject());
    }
}

TEST_F(AdsMangerTest, AppOpenAdShowsOnlyWhenReadyAndCompletesASecondAfterItCloses) {
    net->Simulation().Unit("appopen").fillRate = 0.0f;
    AdsManger* m = Started();
    int runs = 0;
    m->ShowAdAppOPne([&runs] { ++runs; });
    EXPECT_TRUE(Logged("App open ad is not ready yet.", LogLevel::Error));
    EXPECT_FALSE(m->_appOpenComplete);
    EXPECT_FALSE(net->CurrentFullScreenAd());

    net->Simulation().Unit("appopen").fillRate = 1.0f;
    m->LoadAdAppOPne();
    Seconds(0.6);
    ASSERT_TRUE(m->_appOpenAd);
    m->ShowAdAppOPne([&runs] { ++runs; });
    EXPECT_FALSE(m->showingAd) << "the app-open ad leaves showingAd alone";
    ASSERT_TRUE(net->CurrentFullScreenAd());
    EXPECT_EQ(net->CurrentFullScreenAd()->format, AdFormat::AppOpen);
    Seconds(5.0 + 0.9);
    EXPECT_EQ(runs, 0);
    Seconds(0.2);
    EXPECT_EQ(runs, 1);
    Seconds(0.6);
    ASSERT_TRUE(m->_appOpenAd);
    EXPECT_TRUE(m->_appOpenAd->CanShowAd()) << "reloaded after the close";
}

TEST_F(AdsMangerTest, FailedShowFallsBackAndLeavesTheCompletionsWaiting) {
    AdsManger* m = Started();
    net->Simulation().Unit(UnitOf(false, -1)).failShow = true;
    int runs = 0;
    const int before = Requests(false, 0);
    m->ShowInter([&runs] { ++runs; });
    Frames(1);
    EXPECT_TRUE(log.CapturedContains("Interstitial ad failed to open full screen content with error : "));
    EXPECT_EQ(Requests(false, 0), before + 1) << "the medium tier at once";
    Seconds(1.0);
    EXPECT_TRUE(m->showingAd);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(m->interstitialAdMed);
    WatchInter(*m);  // the medium tier shows next
    Seconds(0.2);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsMangerTest, CompletionHandedOverWhileCompletionsRunIsKeptForTheNextClose) {
    AdsManger* m = Started();
    int second = 0;
    m->ShowInter([m, &second] { m->ShowInter([&second] { ++second; }); });
    Seconds(5.3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(m->_interCompleteCallback.Count(), 1U) << "the new completion waits";
    Seconds(0.6);
    WatchInter(*m);
    Seconds(0.2);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsMangerTest, CallbackHandedOverBeforeStartUpIsKept) {
    AdsManger* m = MakeManager();
    int runs = 0;
    m->ShowInter([&runs] { ++runs; });  // before the manager's first frame
    EXPECT_TRUE(m->_isIntalized);
    Seconds(2.0);
    EXPECT_EQ(Lines("Initializing the ad network."), 1);
    WatchInter(*m);
    Seconds(0.2);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsMangerTest, BannersLoadOnFirstShowAndHideAlikeWhateverTheFlag) {
    AdsManger* m = Started();
    m->ShowMediumBanner();
    Seconds(0.6);
    EXPECT_EQ(net->VisibleBanners().size(), 2U);
    EXPECT_TRUE(log.CapturedContains("Banner view loaded an ad with response : "));
    EXPECT_TRUE(Logged("Banner view recorded an impression.", LogLevel::Info));
    std::vector<std::string> lines[2];
    for (bool isShop : {true, false}) {
        m->ShowMediumBanner();
        log.ClearCaptured();
        m->HideMediumBanner(isShop);
        EXPECT_TRUE(net->VisibleBanners().empty());
        for (const LogLine& l : log.Captured()) lines[isShop ? 0 : 1].push_back(l.text);
    }
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Hiding banner view.", "Hiding banner view."}));
    EXPECT_EQ(lines[0], lines[1]);
    const int requests = net->LoadRequestCount("banner-rect");
    m->ShowMediumBanner();
    EXPECT_EQ(net->VisibleBanners().size(), 2U);
    EXPECT_EQ(net->LoadRequestCount("banner-rect"), requests) << "a loaded view is only shown again";
}

TEST_F(AdsMangerTest, BannerPositionOutsideTheListFallsBackToTheBottom) {
    AdsManger* m = MakeManager();
    m->_bannerPostionl = static_cast<AdPosition>(9);
    Seconds(2.0);
    ASSERT_TRUE(m->_bannerViewl);
    EXPECT_EQ(m->_bannerViewl->Position(), AdPosition::Bottom);
    EXPECT_TRUE(log.CapturedContains("banner position 9 is not one of 0 to 6"));
}

TEST_F(AdsMangerTest, SecondManagerRemovesItselfAndLeavesTheInstance) {
    AdsManger* first = Started();
    world.SetCurrentScene(2);
    AdsManger* second = MakeManager("Ads again");
    SceneObject* secondObject = &second->GameObject();
    Frames(2);
    EXPECT_EQ(AdsManger::instance.Get(), first);
    EXPECT_EQ(secondObject->GetComponent<AdsManger>(), nullptr);
    EXPECT_NE(world.FindPath("Ads again"), nullptr) << "its object stays";
    EXPECT_EQ(Lines("Initializing the ad network."), 1);
    EXPECT_EQ(Lines("Gathering consent."), 1);
}

TEST_F(AdsMangerTest, MissingConsentControllerIsFoundOrMade) {
    SceneObject* o = world.CreateObject("Ads");
    auto* m = o->AddComponent<AdsManger>();
    Seconds(2.0);
    ASSERT_TRUE(m->_consentController);
    EXPECT_EQ(&m->_consentController->GameObject(), o);
    EXPECT_TRUE(log.CapturedContains("has no consent controller set"));
    EXPECT_TRUE(AdNetwork::Of(world).IsInitialized());
}

}  // namespace lh
