// Navigation costs on a 60 x 60 m town: building its mesh, a crowd update, the player's surface move, a path,
// and a door shut and opened at run time.
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace lh {
namespace {

constexpr float kTownSize = 60.0f;  // m
constexpr int kBlocks = 10;         // per side, one obstacle each: 100 in all
constexpr float kFrame = 1.0f / 60.0f;

// A town floor with a 10 x 10 grid of buildings, kiosks and walls, of mixed sizes, some turned, with
// streets between them. Fixed seed: every run builds the same town.
NavMeshBuilder MakeTown() {
    NavMeshBuilder builder;
    builder.AddFloorRectangle({0.0f, 0.0f}, {kTownSize, kTownSize}, 0.0f);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> size(1.0f, 3.0f);
    std::uniform_real_distribution<float> height(2.5f, 4.0f);
    std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
    std::uniform_real_distribution<float> turn(0.0f, glm::radians(90.0f));
    const float block = kTownSize / static_cast<float>(kBlocks);
    for (int z = 0; z < kBlocks; ++z) {
        for (int x = 0; x < kBlocks; ++x) {
            NavObstacle o;
            const float h = height(rng);
            o.center = glm::vec3((static_cast<float>(x) + 0.5f) * block + jitter(rng), h * 0.5f,
                                 (static_cast<float>(z) + 0.5f) * block + jitter(rng));
            o.halfExtents = glm::vec3(size(rng) * 0.5f, h * 0.5f, size(rng) * 0.5f);
            o.yaw = (x + z) % 4 == 0 ? turn(rng) : 0.0f;
            builder.AddObstacle(o);
        }
    }
    return builder;
}

std::unique_ptr<NavMesh> BuildTown() {
    NavMeshBuildResult result = MakeTown().Build();
    if (!result.Ok()) {
        std::fprintf(stderr, "town navigation mesh failed: %s\n", result.error.c_str());
        std::abort();
    }
    return std::move(result.mesh);
}

glm::vec3 RandomSpot(const NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> coord(1.0f, kTownSize - 1.0f);
    for (;;) {
        glm::vec3 spot(0.0f);
        if (mesh.SamplePosition({coord(rng), 0.0f, coord(rng)}, 0.5f, NavMesh::kAllAreas, spot)) return spot;
    }
}

// Wall-clock time of a whole build; the argument is the thread count (0: one per hardware thread).
void BM_BuildTownNavMesh(benchmark::State& state) {
    NavMeshBuilder builder = MakeTown();
    NavMeshSettings settings = builder.Settings();
    settings.buildThreads = static_cast<int>(state.range(0));
    builder.SetSettings(settings);
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult result = builder.Build();
        polygons = result.Ok() ? result.mesh->PolygonCount() : 0;
        benchmark::DoNotOptimize(result.mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildTownNavMesh)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Customers wandering the town (64 is the target load): each picks a new spot on arrival. Timed per
// Update(1/60 s), with the path planning that arrivals cause included.
void BM_CrowdUpdate(benchmark::State& state) {
    const auto agents = static_cast<int>(state.range(0));
    const auto quality = static_cast<NavAvoidanceQuality>(state.range(1));
    std::unique_ptr<NavMesh> mesh = BuildTown();
    NavCrowd crowd(*mesh, NavCrowd::kDefaultMaxAgents, NavCrowd::kDefaultMaxAgentRadius, quality);
    std::mt19937 rng(99);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < agents; ++i) {
        const std::optional<NavAgentId> id = crowd.AddAgent(RandomSpot(*mesh, rng));
        if (!id) {
            state.SkipWithError("could not add an agent");
            return;
        }
        ids.push_back(*id);
        crowd.SetDestination(*id, RandomSpot(*mesh, rng));
    }
    auto redirectArrivals = [&] {
        for (const NavAgentId id : ids) {
            const std::optional<glm::vec3> goal = crowd.Destination(id);
            if (!goal || glm::distance(crowd.Position(id), *goal) < 0.5f)
                crowd.SetDestination(id, RandomSpot(*mesh, rng));
        }
    };
    // Let the first wave of path requests settle so the timing is of a crowd on the move.
    for (int i = 0; i < 120; ++i) {
        crowd.Update(kFrame);
        redirectArrivals();
    }
    int frame = 0;
    for (auto _ : state) {
        crowd.Update(kFrame);
        // Arrivals are rare; checking every few frames keeps the bookkeeping out of the figure.
        if (++frame % 15 == 0) {
            state.PauseTiming();
            redirectArrivals();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgNames({"agents", "quality"})
    ->Args({64, static_cast<int>(NavAvoidanceQuality::Low)})
    ->Args({64, static_cast<int>(NavAvoidanceQuality::Medium)})
    ->Args({64, static_cast<int>(NavAvoidanceQuality::Good)})
    ->Args({64, static_cast<int>(NavAvoidanceQuality::High)})
    ->Args({128, static_cast<int>(NavAvoidanceQuality::Medium)})
    ->Unit(benchmark::kMicrosecond);

// The player controller's per-frame step: one frame at walking pace from a spot in town.
void BM_MoveAlongSurface(benchmark::State& state) {
    std::unique_ptr<NavMesh> mesh = BuildTown();
    std::mt19937 rng(7);
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 256; ++i) starts.push_back(RandomSpot(*mesh, rng));
    const glm::vec3 step(1.4f * kFrame * 0.8f, 0.0f, 1.4f * kFrame * 0.6f);
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 from = starts[i++ % starts.size()];
        glm::vec3 to(0.0f);
        benchmark::DoNotOptimize(mesh->MoveAlongSurface(from, from + step, to));
        benchmark::DoNotOptimize(to);
    }
}
BENCHMARK(BM_MoveAlongSurface);

// A path between two random spots across town.
void BM_FindPathAcrossTown(benchmark::State& state) {
    std::unique_ptr<NavMesh> mesh = BuildTown();
    std::mt19937 rng(11);
    std::vector<glm::vec3> spots;
    for (int i = 0; i < 257; ++i) spots.push_back(RandomSpot(*mesh, rng));
    std::size_t i = 0;
    for (auto _ : state) {
        const NavPath path = mesh->FindPath(spots[i % 256], spots[i % 256 + 1]);
        ++i;
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_FindPathAcrossTown)->Unit(benchmark::kMicrosecond);

// A 3 m door shut across a street and opened again: the costliest single frame of each (the frame that
// takes the obstacle in, then each frame until the mesh matches), in microseconds.
void BM_DoorShutAndOpened(benchmark::State& state) {
    std::unique_ptr<NavMesh> mesh = BuildTown();
    const NavObstacle door{{kTownSize * 0.5f, 1.25f, 3.0f}, {1.5f, 1.25f, 0.05f}, 0.0f};
    double worstShut = 0.0;
    double worstOpen = 0.0;
    int frames = 0;
    // One change's frames, each timed on its own; the worst one is what a player could feel.
    const auto settle = [&](double& worst) {
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = mesh->UpdateObstacles();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const std::optional<NavObstacleId> id = mesh->AddObstacle(door);
        worstShut = std::max(
            worstShut,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        settle(worstShut);
        start = std::chrono::steady_clock::now();
        if (id) mesh->RemoveObstacle(*id);
        worstOpen = std::max(
            worstOpen,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        settle(worstOpen);
    }
    state.counters["worst_shut_frame_us"] = worstShut;
    state.counters["worst_open_frame_us"] = worstOpen;
    state.counters["frames_per_toggle"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DoorShutAndOpened)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
}  // namespace lh
