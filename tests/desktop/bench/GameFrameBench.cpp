// Frame rate and start-up time of the whole desktop game on the gameplay scene, at 1280x720.
//
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 <build>/bin/desktop_game_frame_bench
//
// Run from the source tree (it reads content/). "GameplayFrame" is one frame as the player gets it: a
// fixed game step, the scene read into the renderer, the interface built and drawn, and a wait for the
// driver to finish, so its rate is the frame rate without vsync. "StartToFirstFrame" makes the window,
// the session and the gameplay scene (with the scenes before it) and draws one frame. "BusyCafeFrame"
// is the busiest view of the full cafe: every station built from the models and open, the door open
// and customers seated at the stations, more standing about to make sixteen, the camera inside over the
// room; besides the average it reports "low1pct", the frame rate of the slowest 1 % of frames.
// "CameraRigUpdate" is the camera's own share of a frame: following the player, the casts that lift the
// eye over walls or pull it in, and the search for the walls to see through; /0 on the street at the
// start (the front walls seen through), /1 pressed against the front wall inside (no lift clears it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <algorithm>
#include <vector>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/CameraRig.h"
#include "frontend/desktop/DesktopApp.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/desktop/bench/CafeViews.h"

namespace {

lh::RunOptions Options() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    lh::RunOptions options;
    options.session.savePath = std::filesystem::temp_directory_path() / "lanhouse-frame-bench.db";
    options.session.contentRoot = "content";
    options.session.seed = 11;
    options.offline = true;
    return options;
}

// Opens the window, or marks the benchmark skipped and says why.
bool Opened(lh::DesktopApp& app, benchmark::State& state) {
    std::ostringstream err;
    if (app.Open(err) == 0) return true;
    state.SkipWithError(("no window: " + err.str()).c_str());
    return false;
}

void GameplayFrame(benchmark::State& state) {
    lh::DesktopApp app(Options());
    if (!Opened(app, state)) return;
    // Past the first frames, where the interface lays itself out.
    for (int k = 0; k < 30; ++k) app.RunFrame(lh::Session::kFixedStep);
    app.WaitForGpu();
    for (auto _ : state) {
        app.RunFrame(lh::Session::kFixedStep);
        app.WaitForGpu();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = app.LastRenderStats().instances;
}
BENCHMARK(GameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void StartToFirstFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        lh::RunOptions options = Options();
        options.started = start;
        lh::DesktopApp app(options);
        if (!Opened(app, state)) return;
        app.RunFrame(lh::Session::kFixedStep);
        app.WaitForGpu();
        // Closing the window afterwards is not part of starting.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
void BusyCafeFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const lh::views::View view = lh::views::ViewNamed("busy");
    const auto folder = std::filesystem::temp_directory_path() / "lanhouse-busy-cafe-bench";
    {
        lh::DesktopApp app(lh::views::OptionsFor(view, folder));
        if (!Opened(app, state)) return;
        lh::Session* session = app.GetSession();
        for (int k = 0; k < 6; ++k) app.RunFrame(lh::Session::kFixedStep);
        lh::views::FillCafe(*session);
        lh::World& world = session->GetWorld();
        for (int k = 0; k < 30; ++k) app.RunFrame(lh::Session::kFixedStep);
        app.WaitForGpu();
        std::vector<double> seconds;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            app.RunFrame(lh::Session::kFixedStep);
            app.WaitForGpu();
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(took);
            seconds.push_back(took);
        }
        std::sort(seconds.begin(), seconds.end());
        const std::size_t slowest = std::max<std::size_t>(1, seconds.size() / 100);
        double worst = 0.0;
        for (std::size_t k = seconds.size() - slowest; k < seconds.size(); ++k) worst += seconds[k];
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["low1pct"] = static_cast<double>(slowest) / worst;
        state.counters["customers"] = world.CountLive(lh::TypeOf<lh::AIController>());
        state.counters["instances"] = app.LastRenderStats().instances;
        state.counters["drawCalls"] = app.LastRenderStats().drawCalls;
        state.counters["primitives"] = app.Feed().LastStats().primitives;
        state.counters["models"] = app.Feed().LastStats().models;
        state.counters["culled"] = app.LastRenderStats().culled;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BusyCafeFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseManualTime();

BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void CameraRigUpdate(benchmark::State& state) {
    lh::RunOptions options = Options();
    options.scene = "GamePlay";
    lh::DesktopApp app(options);
    if (!Opened(app, state)) return;
    app.RunFrame(lh::Session::kFixedStep);
    lh::World& world = app.GetSession()->GetWorld();
    if (state.range(0) == 1) {
        world.FindWithTag("Player")->GetComponent<lh::ThirdPersonController>()->Teleport(
            {-5.0f, 0.0f, 0.45f});
    }
    lh::Camera camera;
    camera.SetLeftHanded(true);
    camera.SetViewport(1280.0f, 720.0f);
    lh::CameraRig rig;
    for (int k = 0; k < 60; ++k) rig.Update(world, camera, 1.0f / 60.0f);
    for (auto _ : state) {
        rig.Update(world, camera, 1.0f / 60.0f);
        benchmark::DoNotOptimize(camera.Position());
    }
    state.counters["seenThrough"] = static_cast<double>(rig.Occluders().size());
    state.counters["lift"] = rig.Lift();
}
BENCHMARK(CameraRigUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
