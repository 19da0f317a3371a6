// Scene loading cost: a 2,000-object scene from its file, parsed, built with its references and woken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/PlatformTypes.h"
#include "platform/scene/SceneLoader.h"

namespace lh {

namespace {

// 200 stations of a root and 9 parts each: every object drawn, a third of them walls or floors for
// navigation, and a wire per station whose ends refer to objects elsewhere in the file.
std::string BigScene() {
    std::string s = "{\"name\": \"Bench\", \"objects\": [\n";
    for (int st = 0; st < 200; ++st) {
        if (st > 0) s += ",\n";
        const std::string name = "Station" + std::to_string(st);
        s += "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(st % 20) + ", 0, " +
             std::to_string(st / 20) + "], \"rotation\": [0, 90, 0], \"children\": [";
        for (int part = 0; part < 9; ++part) {
            if (part > 0) s += ", ";
            s += "{\"name\": \"Part" + std::to_string(part) + "\", \"position\": [0, " +
                 std::to_string(part) +
                 ", 0], \"components\": [{\"type\": \"Renderable\", \"shape\": \"Box\", \"size\": [1, 0.5, "
                 "1], "
                 "\"color\": \"#a0b0c0\"}";
            if (part % 3 == 0) s += ", {\"type\": \"NavSurface\", \"size\": [1, 0.1, 1], \"walkable\": true}";
            if (part == 8) {
                const std::string other = "Station" + std::to_string((st + 1) % 200);
                s += ", {\"type\": \"LineBetween\", \"_start\": \"" + name + "/Part0\", \"_end\": \"" +
                     other + "/Part4\"}";
            }
            s += "]}";
        }
        s += "]}";
    }
    s += "\n]}\n";
    return s;
}

struct BenchFiles {
    BenchFiles() {
        root = std::filesystem::temp_directory_path() / ("lh_scene_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "big.json") << BigScene();
    }
    ~BenchFiles() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

// From the file on disk to woken objects, as a scene switch does (without the old scene's teardown,
// which is timed apart below).
void BM_LoadScene2000Objects(benchmark::State& state) {
    BenchFiles files;
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    SceneLoader loader(registry, files.root);
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Log log;
        auto world = std::make_unique<World>(log);
        state.ResumeTiming();
        SceneLoadResult r = loader.Load(*world, loader.ScenePath("big"));
        if (!r.Ok()) {
            state.SkipWithError(r.error->Text().c_str());
            break;
        }
        objects = world->ObjectCount();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The parse alone: reading and checking the JSON, the part a background load does first.
void BM_ParseScene2000Objects(benchmark::State& state) {
    BenchFiles files;
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    SceneLoader loader(registry, files.root);
    for (auto _ : state) {
        SceneDocument doc;
        SceneLoadError error;
        benchmark::DoNotOptimize(loader.Parse(loader.ScenePath("big"), doc, error));
    }
}
BENCHMARK(BM_ParseScene2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Unloading the same scene: every object destroyed with its hooks.
void BM_UnloadScene2000Objects(benchmark::State& state) {
    BenchFiles files;
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    SceneLoader loader(registry, files.root);
    Log log;
    World world(log);
    for (auto _ : state) {
        state.PauseTiming();
        if (!loader.Load(world, loader.ScenePath("big")).Ok()) {
            state.SkipWithError("load failed");
            break;
        }
        state.ResumeTiming();
        world.UnloadScene(world.CurrentScene());
    }
}
BENCHMARK(BM_UnloadScene2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace lh
