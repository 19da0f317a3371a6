// Benchmarks for the per-frame engine services of busy scenes: stepping many tweens, and taking and
// giving back pooled copies.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace lh;

// One frame's tween step with `range(0)` moves running (coin bursts, customers' props), each restarted
// when it lands so the count holds.
void BM_TweensStepMoves(benchmark::State& state) {
    Log log;
    World world{log};
    auto& tweens = world.AddService<Tweens>();
    std::vector<SceneObject*> objects;
    for (int k = 0; k < state.range(0); ++k) objects.push_back(world.CreateObject("Coin"));
    std::vector<TweenId> ids(objects.size(), 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < objects.size(); ++k) {
            if (!tweens.IsRunning(ids[k]))
                ids[k] = tweens.MoveTo(objects[k], {static_cast<float>(k), 1, 0}, 2.0f, Ease::OutQuad);
        }
        world.GetTime().time += 1.0 / 60.0;
        state.ResumeTiming();
        tweens.LateUpdate(world);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStepMoves)->Arg(100)->Arg(1000);

// The same with path moves through four waypoints (customers walking props along a curve).
void BM_TweensStepPaths(benchmark::State& state) {
    Log log;
    World world{log};
    auto& tweens = world.AddService<Tweens>();
    const std::vector<Vector3> waypoints = {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {0, 1, 0}};
    std::vector<SceneObject*> objects;
    for (int k = 0; k < state.range(0); ++k) objects.push_back(world.CreateObject("Prop"));
    std::vector<TweenId> ids(objects.size(), 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < objects.size(); ++k) {
            if (!tweens.IsRunning(ids[k]))
                ids[k] = tweens.MovePath(objects[k], waypoints, 2.0f, Ease::InOutSine);
        }
        world.GetTime().time += 1.0 / 60.0;
        state.ResumeTiming();
        tweens.LateUpdate(world);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStepPaths)->Arg(100)->Arg(1000);

// Starting a path move: sampling the curve is the cost.
void BM_TweensStartPath(benchmark::State& state) {
    Log log;
    World world{log};
    auto& tweens = world.AddService<Tweens>();
    SceneObject* prop = world.CreateObject("Prop");
    const std::vector<Vector3> waypoints = {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {0, 1, 0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tweens.MovePath(prop, waypoints, 2.0f));
        tweens.KillAll(prop);
        if (tweens.Count() == 0) tweens.LateUpdate(world);  // sweeps the killed ones
    }
}
BENCHMARK(BM_TweensStartPath);

// Taking a pooled copy and giving it back: the steady state of a coin burst.
void BM_PoolTakeGive(benchmark::State& state) {
    Log log;
    World world{log};
    auto& pool = world.AddService<ObjectPool>();
    SceneObject* original = world.CreateObject("Coin");
    world.CreateObject("Shine", original);
    original->SetActive(false);
    SceneObject* parent = world.CreateObject("Counter");
    pool.Give(pool.Take(original, parent));
    for (auto _ : state) {
        SceneObject* coin = pool.Take(original, parent);
        benchmark::DoNotOptimize(coin);
        pool.Give(coin);
    }
}
BENCHMARK(BM_PoolTakeGive);

}  // namespace
