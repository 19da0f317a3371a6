// Benchmarks for the save store: a write next to a bare SQLite upsert of the same row, and reads.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKey = "settings.audio.master_volume";

// The bare upsert folds its log every so many writes, outside the timing; the store folds its own on a
// thread of its own, so its figures include any write that met a fold.
constexpr int kCheckpointEvery = 1000;

// A folder of its own under TMPDIR, removed afterwards.
fs::path MakeScratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "lanhouse-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// Per-write latencies go in here; the mean alone would hide the occasional slow write a frame would feel.
std::vector<double> MakeSamples(const benchmark::State& state) {
    std::vector<double> nanos;
    nanos.reserve(static_cast<size_t>(state.max_iterations));
    return nanos;
}

void AddSample(std::vector<double>& nanos, std::chrono::steady_clock::time_point start) {
    nanos.push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
}

void ReportSamples(benchmark::State& state, std::vector<double>& nanos) {
    if (nanos.empty()) return;
    std::sort(nanos.begin(), nanos.end());
    const auto at = [&](double q) {
        return nanos[static_cast<size_t>(q * static_cast<double>(nanos.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50) / 1000.0;
    state.counters["p99_us"] = at(0.99) / 1000.0;
    state.counters["max_us"] = nanos.back() / 1000.0;
}

// Waits out the pause between two paced writes, busy, off the clock.
void Pace(benchmark::State& state, std::chrono::microseconds pause) {
    if (pause.count() <= 0) return;
    state.PauseTiming();
    const auto until = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < until) {
    }
    state.ResumeTiming();
}

// Heap SQLite takes at its peak during one call, beyond what it held before: the CHECK on type once made
// every upsert build two ephemeral tables.
class HeapPeak {
  public:
    void Begin() {
        sqlite3_int64 highwater = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &_before, &highwater, 1);
    }
    void End() {
        sqlite3_int64 now = 0;
        sqlite3_int64 highwater = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &highwater, 0);
        _largest = std::max(_largest, highwater - _before);
    }
    double LargestKiB() const { return static_cast<double>(_largest) / 1024.0; }

  private:
    sqlite3_int64 _before = 0;
    sqlite3_int64 _largest = 0;
};

void BM_StoreSetInt(benchmark::State& state) {
    const fs::path dir = MakeScratch();
    {
        lh::Log log;
        auto store = lh::SaveStore::Open(dir / "save.db", log);
        std::vector<double> samples = MakeSamples(state);
        HeapPeak heap;
        std::uintmax_t largestLog = 0;
        int value = 0;
        const auto pause = std::chrono::microseconds(state.range(0));
        for (auto _ : state) {
            // The first writes warm SQLite's caches; what counts is the heap of a settled write.
            if (value >= 1000) heap.Begin();
            const auto start = std::chrono::steady_clock::now();
            store->SetInt(kKey, ++value);
            AddSample(samples, start);
            if (value > 1000) heap.End();
            Pace(state, pause);
            if (value % 64 == 0) {
                std::error_code ec;
                largestLog = std::max(largestLog, fs::file_size(dir / "save.db-wal", ec));
            }
        }
        ReportSamples(state, samples);
        state.counters["heap_peak_kib"] = heap.LargestKiB();
        state.counters["wal_max_kib"] = static_cast<double>(largestLog) / 1024.0;
        if (log.ErrorCount() != 0) state.SkipWithError("the store logged errors");
    }
    fs::remove_all(dir);
}
// Back to back, then paced at one write every 200 µs (still far more than a busy cafe writes), each long
// enough for the log to be folded many times over; max_us is the worst write, folds included.
BENCHMARK(BM_StoreSetInt)->Arg(0)->Iterations(200000);
BENCHMARK(BM_StoreSetInt)->Arg(200)->Iterations(20000);

// The floor: the same upsert into the same table with the same pragmas, straight through SQLite, back to
// back and paced like the store's writes.
void BM_BareSqliteUpsert(benchmark::State& state) {
    const fs::path dir = MakeScratch();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "bare.db").c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK(type = 'int' OR type = 'float' OR type = 'string'),"
                 " value ANY NOT NULL) STRICT, WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    std::vector<double> samples = MakeSamples(state);
    int value = 0;
    const auto pause = std::chrono::microseconds(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_bind_text(upsert, 1, kKey.data(), static_cast<int>(kKey.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
        AddSample(samples, start);
        Pace(state, pause);
        if (value % kCheckpointEvery == 0) {
            state.PauseTiming();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            state.ResumeTiming();
        }
    }
    ReportSamples(state, samples);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_BareSqliteUpsert)->Arg(0)->Arg(200)->Iterations(20000);

// Reads among a few hundred prefs, about what a settled save holds.
void BM_StoreGetInt(benchmark::State& state) {
    const fs::path dir = MakeScratch();
    {
        lh::Log log;
        auto store = lh::SaveStore::Open(dir / "save.db", log);
        for (int i = 0; i < 300; ++i) store->SetInt("settings.key." + std::to_string(i), i);
        store->SetInt(kKey, 7);
        const bool present = state.range(0) != 0;
        const std::string_view key = present ? kKey : std::string_view("settings.audio.missing_volume");
        for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key, -1));
        state.SetLabel(present ? "present" : "absent");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreGetInt)->Arg(1)->Arg(0);

}  // namespace
