// Navigation components at the target load: 64 NavMeshAgents walking a 60 x 60 m town, and rebuilding its
// mesh.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <random>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationService.h"

namespace lh {
namespace {

constexpr float kTownSize = 60.0f;  // m
constexpr int kBlocks = 10;         // per side, one obstacle each: 100 in all
constexpr float kFrame = 1.0f / 60.0f;

// The town as a scene lays it out: a floor marker and 100 obstacle markers of mixed sizes, some turned,
// with streets between them. Fixed seed: every run builds the same town.
void MakeTown(World& world) {
    SceneObject* floor = world.CreateObject("Ground");
    floor->SetPosition({kTownSize * 0.5f, -0.05f, kTownSize * 0.5f});
    floor->AddComponent<NavSurface>()->size = {kTownSize, 0.1f, kTownSize};
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> size(1.0f, 3.0f);
    std::uniform_real_distribution<float> height(2.5f, 4.0f);
    std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
    std::uniform_real_distribution<float> turn(0.0f, 90.0f);
    const float block = kTownSize / static_cast<float>(kBlocks);
    for (int z = 0; z < kBlocks; ++z) {
        for (int x = 0; x < kBlocks; ++x) {
            SceneObject* o = world.CreateObject("Block");
            const float h = height(rng);
            o->SetPosition({(static_cast<float>(x) + 0.5f) * block + jitter(rng), h * 0.5f,
                            (static_cast<float>(z) + 0.5f) * block + jitter(rng)});
            auto* s = o->AddComponent<NavSurface>();
            s->walkable = false;
            s->size = {size(rng), h, size(rng)};
            if ((x + z) % 4 == 0) o->SetLocalEulerAngles({0.0f, turn(rng), 0.0f});
        }
    }
}

Vector3 RandomSpot(const NavigationService& nav, std::mt19937& rng) {
    std::uniform_real_distribution<float> coord(1.0f, kTownSize - 1.0f);
    for (;;) {
        Vector3 spot(0.0f);
        if (nav.SamplePosition({coord(rng), 0.0f, coord(rng)}, 0.5f, NavMesh::kAllAreas, spot)) return spot;
    }
}

// A town with its mesh built and `count` agents of the given radius walking to random spots.
struct WalkingTown {
    Log log;
    World world{log};
    NavigationService& nav;
    std::vector<NavMeshAgent*> agents;
    std::mt19937 rng{99};

    WalkingTown(int count, float radius, int buildThreads = 0, float speed = NavMeshAgent::kDefaultSpeed)
        : nav(world.AddService<NavigationService>(SettingsFor(buildThreads))) {
        MakeTown(world);
        nav.Rebuild(world);
        for (int i = 0; i < count; ++i) {
            SceneObject* o = world.CreateObject("Customer");
            o->SetPosition(RandomSpot(nav, rng));
            o->SetActive(false);
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->radius = radius;
            agent->speed = speed;
            o->SetActive(true);
            agent->SetDestination(RandomSpot(nav, rng));
            agents.push_back(agent);
        }
    }
    static NavigationSettings SettingsFor(int buildThreads) {
        NavigationSettings settings;
        settings.mesh.buildThreads = buildThreads;
        return settings;
    }
    bool AllOnMesh() const {
        for (const NavMeshAgent* a : agents) {
            if (!a->IsOnNavMesh()) return false;
        }
        return true;
    }
    // What game code does: a new errand for whoever got where they were going.
    void RedirectArrivals() {
        for (NavMeshAgent* a : agents) {
            if (!a->PathPending() && a->RemainingDistance() < 0.5f) a->SetDestination(RandomSpot(nav, rng));
        }
    }
    void Frame() {
        world.GetTime().deltaTime = kFrame;
        nav.LateUpdate(world);
    }
};

// The service's per-frame work: sync edited settings, step the crowd, write every object back and turn
// it. Arguments: agents, radius in cm and speed in cm/s (50 and 350 are NavMeshAgent's defaults; 30 and
// 220 are the game's customers, content/prefabs/customer.json).
void BM_AgentsLateUpdate(benchmark::State& state) {
    WalkingTown town(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 100.0f, 0,
                     static_cast<float>(state.range(2)) / 100.0f);
    if (!town.AllOnMesh()) {
        state.SkipWithError("an agent did not get onto the mesh");
        return;
    }
    // Let the first wave of path requests settle so the timing is of a crowd on the move.
    for (int i = 0; i < 120; ++i) {
        town.Frame();
        town.RedirectArrivals();
    }
    int frame = 0;
    for (auto _ : state) {
        town.Frame();
        // Arrivals are rare; checking every few frames keeps game-side bookkeeping out of the figure.
        if (++frame % 15 == 0) {
            state.PauseTiming();
            town.RedirectArrivals();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AgentsLateUpdate)
    ->ArgNames({"agents", "radiusCm", "speedCmS"})
    ->Args({64, 50, 350})
    ->Args({64, 30, 350})
    ->Args({64, 30, 220})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Rebuild with the town's 100 obstacles while 64 agents walk it: the mesh build, the new crowd, and every
// agent put back and sent on its way. The argument is the mesh build's thread count (0: one per hardware
// thread), as a 2-core machine sees something nearer the 1-thread figure.
void BM_TownRebuild(benchmark::State& state) {
    WalkingTown town(64, 0.3f, static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) town.Frame();
    for (auto _ : state) {
        if (!town.nav.Rebuild(town.world)) {
            state.SkipWithError("the town's mesh did not build");
            return;
        }
    }
    state.counters["polygons"] = town.nav.Mesh()->PolygonCount();
}
BENCHMARK(BM_TownRebuild)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh
