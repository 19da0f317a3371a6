// The simulated ad network: how loads are answered and when, the show clock, rewards, injected faults
// and banners.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/World.h"

namespace lh {

namespace {

constexpr double kStep = 1.0 / 60.0;

// What one load completion brought.
struct LoadResult {
    bool answered = false;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
    std::int64_t frame = 0;
};

// Records the events of a full-screen ad in order.
void Record(FullScreenAd& ad, std::vector<std::string>& events) {
    ad.onOpened += [&events] { events.push_back("opened"); };
    ad.onImpression += [&events] { events.push_back("impression"); };
    ad.onPaid += [&events](const AdValue&) { events.push_back("paid"); };
    ad.onClicked += [&events] { events.push_back("clicked"); };
    ad.onClosed += [&events] { events.push_back("closed"); };
    ad.onFailedToShow +=
        [&events](const AdError& e) { events.push_back("failed:" + std::to_string(e.code)); };
}

}  // namespace

class AdNetworkTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int k = 0; k < n; ++k) world.Step(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    LoadResult& LoadInter(const std::string& unit) {
        results.push_back(std::make_unique<LoadResult>());
        LoadResult* r = results.back().get();
        net.LoadInterstitial(unit, AdRequest{},
                             [r, this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                 r->answered = true;
                                 r->ad = std::move(ad);
                                 r->error = std::move(error);
                                 r->frame = world.GetTime().frameCount;
                             });
        return *r;
    }
    std::shared_ptr<InterstitialAd> LoadedInter(const std::string& unit) {
        LoadResult& r = LoadInter(unit);
        Seconds(0.6);
        return r.ad;
    }
    std::shared_ptr<RewardedAd> LoadedRewarded(const std::string& unit) {
        std::shared_ptr<RewardedAd> out;
        net.LoadRewarded(unit, AdRequest{}, [&out](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
            out = std::move(ad);
        });
        Seconds(0.6);
        return out;
    }

    Log log;
    World world{log};
    AdNetwork& net = AdNetwork::Of(world);
    std::vector<std::unique_ptr<LoadResult>> results;
};

TEST_F(AdNetworkTest, OfGivesTheSameServiceEachTime) {
    EXPECT_EQ(&AdNetwork::Of(world), &net);
}

TEST_F(AdNetworkTest, LoadAnswersAfterItsLatencyOfRealTimeEvenWhileTheGameIsPaused) {
    world.GetTime().timeScale = 0.0f;
    LoadResult& r = LoadInter("unit");
    EXPECT_FALSE(r.answered) << "never inside the call that asked";
    Seconds(0.45);
    EXPECT_FALSE(r.answered);
    Seconds(0.1);
    ASSERT_TRUE(r.answered);
    ASSERT_TRUE(r.ad);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.ad->CanShowAd());
    EXPECT_EQ(r.ad->UnitId(), "unit");
    EXPECT_EQ(net.LoadRequestCount(), 1);
    EXPECT_EQ(net.LoadRequestCount("unit"), 1);
}

TEST_F(AdNetworkTest, UnitFaultsDecideTheAnswer) {
    struct Case {
        const char* name;
        std::string unit;
        AdUnitFaults faults;
        bool filled;
        std::optional<int> errorCode;  // none with no ad: the broken-adapter answer
    };
    AdUnitFaults fill0;
    fill0.fillRate = 0.0f;
    AdUnitFaults fill1;
    fill1.fillRate = 1.0f;
    AdUnitFaults failing;
    failing.failLoad = true;
    AdUnitFaults neither;
    neither.loadNeither = true;
    const std::vector<Case> cases = {
        {"no faults fill", "plain", {}, true, std::nullopt},
        {"fill rate 1", "full", fill1, true, std::nullopt},
        {"fill rate 0", "empty", fill0, false, AdError::kNoFill},
        {"failing loads", "broken", failing, false, AdError::kNetwork},
        {"neither ad nor error", "odd", neither, false, std::nullopt},
        {"empty unit id", "", {}, false, AdError::kInvalidRequest},
    };
    for (const Case& c : cases) net.Simulation().Unit(c.unit) = c.faults;
    std::vector<LoadResult*> answers;
    for (const Case& c : cases) answers.push_back(&LoadInter(c.unit));
    Seconds(0.6);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        ASSERT_TRUE(answers[k]->answered);
        EXPECT_EQ(answers[k]->ad != nullptr, cases[k].filled);
        ASSERT_EQ(answers[k]->error.has_value(), cases[k].errorCode.has_value());
        if (cases[k].errorCode) {
            EXPECT_EQ(answers[k]->error->code, *cases[k].errorCode);
        }
    }
}

TEST_F(AdNetworkTest, FractionalFillFollowsTheRateAndRepeatsUnderTheSameSeed) {
    auto draws = [](std::uint64_t seed) {
        Log l;
        World w{l};
        AdNetwork& n = AdNetwork::Of(w);
        n.Seed(seed);
        n.Simulation().Unit("u").fillRate = 0.3f;
        std::vector<bool> filled;
        for (int k = 0; k < 2000; ++k)
            n.LoadInterstitial("u", AdRequest{},
                               [&filled](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
                                   filled.push_back(ad != nullptr);
                               });
        for (int k = 0; k < 40; ++k) w.Step(kStep);
        return filled;
    };
    const std::vector<bool> a = draws(7);
    ASSERT_EQ(a.size(), 2000U);
    EXPECT_EQ(a, draws(7));
    EXPECT_NE(a, draws(8));
    const auto hits = std::count(a.begin(), a.end(), true);
    EXPECT_NEAR(static_cast<double>(hits) / 2000.0, 0.3, 0.04);
}

TEST_F(AdNetworkTest, InterstitialCoversTheGameForItsShowLengthOfRealTime) {
    auto ad = LoadedInter("u");
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    Record(*ad, events);
    world.GetTime().timeScale = 0.0f;  // shows run on real time
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    ASSERT_TRUE(net.CurrentFullScreenAd());
    EXPECT_EQ(net.CurrentFullScreenAd()->format, AdFormat::Interstitial);
    EXPECT_FALSE(net.CurrentFullScreenAd()->rewarded);
    EXPECT_TRUE(events.empty()) << "events come from a frame";
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid"}));
    Seconds(2.0);
    EXPECT_NEAR(net.CurrentFullScreenAd()->secondsLeft, 3.0, 0.05);
    EXPECT_TRUE(net.ClickCurrentAd());
    Seconds(2.9);
    EXPECT_EQ(events.back(), "clicked");
    Seconds(0.2);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(net.CurrentFullScreenAd());
    EXPECT_EQ(net.ShowCount(), 1);
}

TEST_F(AdNetworkTest, RewardIsEarnedOnlyWhenTheVideoRunsToTheEnd) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        auto ad = LoadedRewarded("r");
        ASSERT_TRUE(ad);
        std::vector<std::string> events;
        Record(*ad, events);
        ad->Show([&events](const Reward&) { events.push_back("earned"); });
        Frames(1);
        ASSERT_TRUE(net.CurrentFullScreenAd());
        EXPECT_TRUE(net.CurrentFullScreenAd()->rewarded);
        if (closeEarly) {
            Seconds(1.0);
            EXPECT_TRUE(net.CloseCurrentAd());
            EXPECT_FALSE(net.CurrentFullScreenAd()) << "the overlay goes at once";
            Frames(1);
            EXPECT_EQ(events.back(), "closed");
        } else {
            Seconds(5.0);
        }
        const bool earned = std::find(events.begin(), events.end(), "earned") != events.end();
        EXPECT_EQ(earned, !closeEarly);
        if (earned) {
            EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "earned", "closed"}));
        }
        EXPECT_FALSE(net.CloseCurrentAd()) << "nothing left to close";
    }
}

TEST_F(AdNetworkTest, ShowFailsWithAnEventWhenInjectedOrWhileAnotherAdCovers) {
    net.Simulation().Unit("bad").failShow = true;
    auto bad = LoadedInter("bad");
    auto first = LoadedInter("u");
    auto second = LoadedInter("u");
    std::vector<std::string> badEvents, secondEvents;
    Record(*bad, badEvents);
    Record(*second, secondEvents);

    bad->Show();
    EXPECT_FALSE(net.CurrentFullScreenAd());
    Frames(1);
    EXPECT_EQ(badEvents, (std::vector<std::string>{"failed:" + std::to_string(AdError::kInternal)}));

    first->Show();
    second->Show();
    Frames(1);
    EXPECT_EQ(secondEvents, (std::vector<std::string>{"failed:" + std::to_string(AdError::kAlreadyShowing)}));
    EXPECT_EQ(net.CurrentFullScreenAd()->unitId, "u");
}

TEST_F(AdNetworkTest, DestroyedAdsStaySilent) {
    auto shown = LoadedInter("u");
    auto idle = LoadedInter("u");
    std::vector<std::string> events;
    Record(*shown, events);
    Record(*idle, events);
    shown->Show();
    Frames(1);
    shown->Destroy();
    idle->Destroy();
    idle->Show();
    EXPECT_FALSE(idle->CanShowAd());
    EXPECT_FALSE(idle->GetResponseInfo());
    Seconds(6.0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_FALSE(net.CurrentFullScreenAd());
}

TEST_F(AdNetworkTest, AdsOutliveTheirNetworkSafely) {
    auto w = std::make_unique<World>(log);
    AdNetwork& n = AdNetwork::Of(*w);
    std::shared_ptr<AppOpenAd> ad;
    n.LoadAppOpen("a", AdRequest{}, [&ad](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { ad = a; });
    auto banner = n.CreateBannerView("b", AdSize::MediumRectangle(), AdPosition::Top);
    for (int k = 0; k < 40; ++k) w->Step(kStep);
    ASSERT_TRUE(ad);
    w.reset();
    EXPECT_FALSE(ad->CanShowAd());
    ad->Show();
    banner->LoadAd(AdRequest{});
    banner->Show();
}

TEST_F(AdNetworkTest, InitializeReportsAdaptersOrNothingOnFailure) {
    for (bool fails : {false, true}) {
        net.Simulation().failInitialize = fails;
        bool called = false;
        std::vector<std::string> adapters;
        net.Initialize([&](const InitializationStatus* status) {
            called = true;
            if (status != nullptr)
                for (const auto& [name, s] : *status)
                    adapters.push_back(name + ":" + AdapterStateName(s.state));
        });
        EXPECT_FALSE(called);
        Seconds(0.6);
        ASSERT_TRUE(called);
        EXPECT_EQ(adapters.empty(), fails);
        if (!fails) {
            EXPECT_EQ(adapters, (std::vector<std::string>{"SimMediation:Ready", "SimNetwork:Ready"}));
            EXPECT_TRUE(net.IsInitialized());
        }
    }
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedAndCountsItsImpressionWhenSeen) {
    auto shown =
        net.CreateBannerView("b1", AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
    auto hidden = net.CreateBannerView("b2", AdSize::MediumRectangle(), AdPosition::TopLeft);
    std::vector<std::string> events;
    auto record = [&events](BannerView& v, const std::string& tag) {
        v.onLoaded += [&events, tag] { events.push_back(tag + " loaded"); };
        v.onImpression += [&events, tag] { events.push_back(tag + " impression"); };
        v.onPaid += [&events, tag](const AdValue&) { events.push_back(tag + " paid"); };
        v.onFailedToLoad += [&events, tag](const AdError&) { events.push_back(tag + " failed"); };
    };
    record(*shown, "b1");
    record(*hidden, "b2");
    EXPECT_EQ(shown->State(), BannerView::LoadState::NotRequested);
    hidden->Hide();
    shown->LoadAd(AdRequest{});
    hidden->LoadAd(AdRequest{});
    EXPECT_EQ(shown->State(), BannerView::LoadState::Loading);
    Seconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"b1 loaded", "b2 loaded", "b1 impression", "b1 paid"}));
    ASSERT_EQ(net.VisibleBanners().size(), 1U);
    EXPECT_EQ(net.VisibleBanners()[0].unitId, "b1");
    EXPECT_TRUE(hidden->GetResponseInfo());

    events.clear();
    hidden->Show();
    shown->Hide();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"b2 impression", "b2 paid"}));
    ASSERT_EQ(net.VisibleBanners().size(), 1U);
    EXPECT_EQ(net.VisibleBanners()[0].position, AdPosition::TopLeft);

    events.clear();
    net.Simulation().Unit("b1").fillRate = 0.0f;
    shown->LoadAd(AdRequest{});
    hidden->Destroy();
    Seconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"b1 failed"}));
    EXPECT_EQ(shown->State(), BannerView::LoadState::Failed);
    EXPECT_TRUE(net.VisibleBanners().empty());
}

}  // namespace lh
