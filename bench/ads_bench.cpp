// Benchmarks for the ad manager when every ad unit fails: how many requests a game hour makes, and what
// a frame costs at the start of that hour and at its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/services/AdsManger.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/ConsentController.h"
#include "platform/core/World.h"

namespace {

using lh::AdsManger;

constexpr double kStep = 1.0 / 60.0;
constexpr int kFramesPerMinute = 60 * 60;
constexpr int kFramesPerHour = 60 * kFramesPerMinute;

// A world whose ad network fills nothing, with a started ad manager on nine distinct units.
struct FailingAds {
    FailingAds() {
        log.SetMuted(true);
        world.AddService<lh::AdNetworkSettings>().fillRate = 0.0f;
        network = &lh::AdNetwork::Of(world);
        lh::SceneObject* o = world.CreateObject("Ads");
        auto* consent = o->AddComponent<lh::ConsentController>();
        manager = o->AddComponent<AdsManger>();
        manager->_consentController = consent;
        manager->Admob_interIdHigh = "inter-high";
        manager->Admob_interIdMed = "inter-med";
        manager->Admob_interId = "inter-low";
        manager->Admob_rewardIdHigh = "reward-high";
        manager->Admob_rewardIdMed = "reward-med";
        manager->Admob_rewardId = "reward-low";
    }
    ~FailingAds() { AdsManger::instance.Reset(); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) world.Step(kStep);
    }
    // Mean wall time of a frame over n frames, in microseconds.
    double MeanFrameMicros(int n) {
        const auto start = std::chrono::steady_clock::now();
        Frames(n);
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / n;
    }

    lh::Log log;
    lh::World world{log};
    lh::AdNetwork* network = nullptr;
    AdsManger* manager = nullptr;
};

// One game hour with every unit failing: the requests it makes, and the frame cost over its first and
// its last minute.
void BM_AdsFailingHour(benchmark::State& state) {
    double requests = 0, lowInter = 0, firstMinute = 0, lastMinute = 0, pending = 0;
    for (auto _ : state) {
        FailingAds ads;
        firstMinute = ads.MeanFrameMicros(kFramesPerMinute);
        ads.Frames(kFramesPerHour - 2 * kFramesPerMinute);
        lastMinute = ads.MeanFrameMicros(kFramesPerMinute);
        requests = ads.network->LoadRequestCount();
        lowInter = ads.network->LoadRequestCount("inter-low");
        pending = static_cast<double>(ads.network->PendingCount());
    }
    state.counters["requests_per_hour"] = requests;
    state.counters["low_inter_requests"] = lowInter;
    state.counters["frame_us_first_minute"] = firstMinute;
    state.counters["frame_us_last_minute"] = lastMinute;
    state.counters["pending_at_end"] = pending;
}
BENCHMARK(BM_AdsFailingHour)->Iterations(1)->Unit(benchmark::kMillisecond);

// The cost of one frame after `range(0)` game seconds of failing units (0: at start-up).
void BM_AdsFrameAfter(benchmark::State& state) {
    FailingAds ads;
    ads.Frames(static_cast<int>(state.range(0)) * 60 + 60);
    state.counters["requests_before"] = ads.network->LoadRequestCount();
    for (auto _ : state) ads.world.Step(kStep);
}
BENCHMARK(BM_AdsFrameAfter)->Arg(0)->Arg(3600)->Unit(benchmark::kNanosecond);

}  // namespace
