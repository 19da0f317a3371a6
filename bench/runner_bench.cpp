// The headless loop's own cost: frames of an empty scene with every engine service of a session running.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"

namespace lh {

namespace {

// A session on a throwaway content folder whose only scene has no objects.
struct EmptySession {
    EmptySession() {
        root = std::filesystem::temp_directory_path() / ("lh_runner_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "empty.json") << R"({"name": "Empty", "objects": []})";
        SessionOptions options;
        options.contentRoot = root;
        options.savePath = root / "save.db";
        options.seed = 1;
        options.registerGameTypes = RegisterGameTypes;
        std::string error;
        session = Session::Open(std::move(options), error);
        if (session && !session->Scenes().LoadSceneNow("empty").Ok()) session.reset();
    }
    ~EmptySession() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::unique_ptr<Session> session;
};

void BM_RunnerEmptySceneFrame(benchmark::State& state) {
    EmptySession empty;
    if (!empty.session) {
        state.SkipWithError("no session");
        return;
    }
    for (auto _ : state) empty.session->Step();
    state.SetItemsProcessed(state.iterations());  // items/s = frames per second
}
BENCHMARK(BM_RunnerEmptySceneFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

}  // namespace lh
