// A long game under the autoplay bot: a fresh save played for a game day, with the world's objects,
// the process's memory and the save's files looked at every game hour. They must stay flat once the
// cafe is built up; a run that grows reports an error instead of a time.
//
//   build/bin/autoplay_soak_bench                       # 24 game hours
//   build/bin/autoplay_soak_bench --benchmark_filter=/2  # 2 game hours
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frontend/input/Autoplay.h"
#include "frontend/input/InputLayer.h"
#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"

namespace lh {

namespace {

constexpr int kFramesPerHour = 60 * 60 * 60;
// Hours the cafe takes to fill up (stations bought, robot, enlargement) before levels are compared.
constexpr int kWarmUpHours = 2;
// How much a level may rise over the day after warm-up and still count as flat.
constexpr double kObjectsSlack = 1.10;
constexpr double kMemorySlack = 1.25;
// The write-ahead log is checkpointed as it goes; it must stay within this many bytes.
constexpr std::uintmax_t kWalLimit = 16u << 20;

// The resident set of this process, bytes.
std::uintmax_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t pages = 0;
    std::uintmax_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
}

std::uintmax_t FileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

struct Sample {
    int hour = 0;
    std::size_t objects = 0;
    std::uintmax_t resident = 0;
    std::uintmax_t save = 0;
    std::uintmax_t wal = 0;
};

void BM_AutoplaySoak(benchmark::State& state) {
    const auto hours = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lh_autoplay_soak_" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::vector<Sample> samples;
        {
            SessionOptions options;
            options.savePath = dir / "save.db";
            options.contentRoot = "content";
            options.seed = 7;
            options.registerGameTypes = RegisterGameTypes;
            std::string error;
            std::unique_ptr<Session> session = Session::Open(std::move(options), error);
            if (!session || !session->Reach("GamePlay").Ok()) {
                state.SkipWithError("the gameplay scene did not open");
                break;
            }
            InputLayer inputs(*session);
            Autoplay bot(*session, inputs, 7);
            for (int hour = 1; hour <= hours; ++hour) {
                for (int frame = 0; frame < kFramesPerHour; ++frame) {
                    bot.Tick();
                    session->Step();
                }
                samples.push_back({hour, session->GetWorld().ObjectCount(), ResidentBytes(),
                                   FileBytes(dir / "save.db"), FileBytes(dir / "save.db-wal")});
            }
            session->Store().Checkpoint();
        }
        std::filesystem::remove_all(dir);

        std::fprintf(stderr, "hour  objects  rss_MiB  save_KiB  wal_KiB\n");
        for (const Sample& s : samples) {
            std::fprintf(stderr, "%4d  %7zu  %7.1f  %8.1f  %7.1f\n", s.hour, s.objects,
                         static_cast<double>(s.resident) / (1 << 20), static_cast<double>(s.save) / 1024.0,
                         static_cast<double>(s.wal) / 1024.0);
        }
        if (static_cast<int>(samples.size()) <= kWarmUpHours) continue;
        const Sample& settled = samples[kWarmUpHours - 1];
        const Sample& last = samples.back();
        std::size_t mostObjects = 0;
        std::uintmax_t mostWal = 0;
        std::uintmax_t mostSave = 0;
        for (std::size_t k = kWarmUpHours; k < samples.size(); ++k) {
            mostObjects = std::max(mostObjects, samples[k].objects);
            mostWal = std::max(mostWal, samples[k].wal);
            mostSave = std::max(mostSave, samples[k].save);
        }
        state.counters["objects_settled"] = static_cast<double>(settled.objects);
        state.counters["objects_most"] = static_cast<double>(mostObjects);
        state.counters["rss_settled_MiB"] = static_cast<double>(settled.resident) / (1 << 20);
        state.counters["rss_last_MiB"] = static_cast<double>(last.resident) / (1 << 20);
        state.counters["save_most_KiB"] = static_cast<double>(mostSave) / 1024.0;
        state.counters["wal_most_KiB"] = static_cast<double>(mostWal) / 1024.0;
        if (static_cast<double>(mostObjects) > kObjectsSlack * static_cast<double>(settled.objects))
            state.SkipWithError("the world's objects kept growing");
        else if (static_cast<double>(last.resident) > kMemorySlack * static_cast<double>(settled.resident))
            state.SkipWithError("the process's memory kept growing");
        else if (mostWal > kWalLimit)
            state.SkipWithError("the save's write-ahead log kept growing");
        else if (static_cast<double>(mostSave) >
                 2.0 * static_cast<double>(std::max<std::uintmax_t>(settled.save, 1)))
            state.SkipWithError("the save file kept growing");
    }
}
BENCHMARK(BM_AutoplaySoak)->Arg(24)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

}  // namespace lh
