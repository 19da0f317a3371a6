// Engine core costs: scheduling and firing delayed calls, resuming routines, an empty frame.
#include <benchmark/benchmark.h>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

// A component whose named method and routine do almost nothing, so the engine's own cost shows.
class BenchTicker : public Component {
    LH_COMPONENT(BenchTicker, Component)
  public:
    int calls = 0;
    static void Describe(TypeBuilder<BenchTicker>& t) { t.Method("Tick", &BenchTicker::Tick); }
    void Tick() { ++calls; }
};
LH_DEFINE_COMPONENT(BenchTicker)

namespace {

Routine Loop(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

// 10,000 delayed calls scheduled over one second of game time, then every one fired.
void BM_DelayedCalls10k(benchmark::State& state) {
    Log log;
    World world(log);
    std::vector<BenchTicker*> tickers;
    for (int k = 0; k < 100; ++k) tickers.push_back(world.CreateObject("T")->AddComponent<BenchTicker>());
    world.Step(1.0 / 60);
    for (auto _ : state) {
        for (int k = 0; k < 10000; ++k) {
            tickers[static_cast<std::size_t>(k % 100)]->Invoke("Tick", static_cast<float>(k % 60) / 60.0f);
        }
        for (int f = 0; f < 61; ++f) world.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DelayedCalls10k)->Unit(benchmark::kMillisecond);

// 1,000 routines that wait a frame each time; one iteration is one frame resuming all of them.
void BM_Resume1000Routines(benchmark::State& state) {
    Log log;
    World world(log);
    int counter = 0;
    auto* owner = world.CreateObject("R")->AddComponent<BenchTicker>();
    for (int k = 0; k < 1000; ++k) owner->StartCoroutine(Loop(counter));
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resume1000Routines)->Unit(benchmark::kMicrosecond);

// A frame of a world with a few objects and nothing to do: the floor under every other cost.
void BM_EmptyFrame(benchmark::State& state) {
    Log log;
    World world(log);
    for (int k = 0; k < 10; ++k) world.CreateObject("O")->AddComponent<BenchTicker>();
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
}  // namespace lh
