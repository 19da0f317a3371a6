// A frame of a busy cafe: the gameplay scene with N open stations (in the cafe and a hall behind it), their
// customers coming and going and the door open. Reports the median, mean and 99th-percentile frame, the
// cost per station and per walker (the scaling table) and every heap allocation made in the measured
// frames; and one game hour of the default cafe, as the headless runner plays it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/Door.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCSlot.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"

// Every heap allocation of the process is counted while `g_counting` is on, so the benchmark can tell a
// frame that allocates from one that does not. With LANHOUSE_ALLOC_TRACE=n in the environment the first n
// counted allocations also print their call stack (object file and offset per line, for addr2line), which
// is how a new allocation in the frame is tracked down.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
long g_traceLeft = 0;
bool g_tracing = false;

void TraceAllocation(std::size_t size) {
    if (g_traceLeft <= 0 || g_tracing) return;
    g_tracing = true;
    --g_traceLeft;
    void* frames[24];
    const int count = backtrace(frames, 24);
    std::fprintf(stderr, "allocation of %zu bytes:\n", size);
    for (int k = 1; k < count; ++k) {
        Dl_info info{};
        if (dladdr(frames[k], &info) != 0 && info.dli_fname != nullptr)
            std::fprintf(
                stderr, "  %s 0x%zx\n", info.dli_fname,
                static_cast<std::size_t>(static_cast<char*>(frames[k]) - static_cast<char*>(info.dli_fbase)));
    }
    g_tracing = false;
}
}  // namespace

// GCC sees the replaced operator delete inlined next to operator new and takes free() for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        TraceAllocation(size);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        TraceAllocation(size);
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace lh {
namespace {

constexpr int kCafeStations = 8;
constexpr int kHallColumns = 8;
constexpr int kVenuePlaces = 256;         // the cafe's 8 and a hall of 31 rows of 8 behind it
constexpr double kWarmUpSeconds = 240.0;  // game time for the pool to grow and visits to spread out

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// Where a bench's stations stand.
// - Filled: the cafe's 8 first, then the hall's rows in turn from the front, the hall only as deep as they
//   need. A station's customers walk further the more there are: at 256 the hall is 31 rows deep and the
//   crowd holds 0.85 walkers per station, against 0.5 at 16.
// - Spread: the hall is always 31 rows deep, and the N stations take N of the 256 places (the cafe's and
//   the hall's, front to back) evenly spread over them, one place in 256/N. A station's customers walk as
//   far at every N, so the cost per station compares like with like and the scaling table measures the
//   frame's cost, not the hall's depth.
enum class Layout { Filled, Spread };

// The gameplay scene with its north wall opened onto a hall of more stations (rows of 8), each with a
// sprinkler (a "Water" volume) that stands in for the player's extinguisher: it is switched on over a burning
// station between frames, so fires go out after their 10 s of spraying and the stations keep cycling.
// With a hall the walls either side of the door come out too, so the cafe's whole 24 m front opens onto
// the street: a single 3 m door cannot let through the customers of hundreds of stations (at 256 about a
// third of those walking stand queued within 5 m of it), and the frame would measure that queue.
// Place p (0-based) is the cafe's PC(p+1) for p < 8, else the hall's HallPC(p+1), named apart from the
// enlargement's PC9..PC12; the holder's name is its station's save key.
struct BusyCafeScene {
    std::string json;
    std::vector<std::string> stationNames;
};

std::string PlaceName(int place) {
    return (place < kCafeStations ? "PC" : "HallPC") + std::to_string(place + 1);
}

BusyCafeScene MakeBusyCafeScene(int stationCount, Layout layout) {
    std::vector<int> places;
    for (int k = 0; k < stationCount; ++k)
        places.push_back(layout == Layout::Filled ? k : k * kVenuePlaces / stationCount);
    const int lastPlace = layout == Layout::Filled ? stationCount - 1 : kVenuePlaces - 1;
    const int rows = lastPlace < kCafeStations ? 0 : (lastPlace - kCafeStations) / kHallColumns + 1;
    const float hallDepth = 3.0f * static_cast<float>(rows) + 1.0f;
    const auto fitted = [&places](int place) {
        return std::find(places.begin(), places.end(), place) != places.end();
    };

    std::ifstream in(kContent / "scenes" / "gameplay.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json& objects = scene["objects"];
    const nlohmann::json sprinkler = {
        {"name", "Sprinkler"},
        {"tag", "Water"},
        {"active", false},
        {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.8}}}}};
    for (nlohmann::json& o : objects) {
        // value(), not [], so objects named by their prefab don't get a null name.
        const std::string name = o.value("name", "");
        if (name == "Walls") {
            auto& walls = o["children"];
            const auto opened = [rows](const nlohmann::json& w) {
                const std::string wall = w.value("name", "");
                return wall == "North" || (rows > 0 && (wall == "FrontWest" || wall == "FrontEast"));
            };
            walls.erase(std::remove_if(walls.begin(), walls.end(), opened), walls.end());
        }
        if (name == "Cafe") {
            nlohmann::json& children = o["children"];
            // The cafe's own stations not among the places are taken out.
            const auto unfitted = [&fitted](const nlohmann::json& station) {
                const std::string holder = station.value("name", "");
                for (int place = 0; place < kCafeStations; ++place)
                    if (holder == PlaceName(place)) return !fitted(place);
                return false;
            };
            children.erase(std::remove_if(children.begin(), children.end(), unfitted), children.end());
            for (nlohmann::json& station : children) station["children"] = {sprinkler};
            for (int place : places) {
                if (place < kCafeStations) continue;
                const int index = place - kCafeStations;
                const float x = -24.5f + 7.0f * static_cast<float>(index % kHallColumns);
                const float z = 22.0f + 3.0f * static_cast<float>(index / kHallColumns);
                children.push_back({{"name", PlaceName(place)},
                                    {"prefab", "station"},
                                    {"position", {x, 0, z}},
                                    {"children", {sprinkler}}});
            }
        }
    }
    // Objects named by their prefab have no name of their own to keep.
    for (nlohmann::json& o : objects) {
        if (o.contains("name") && o["name"].is_null()) o.erase("name");
    }
    if (rows > 0) {
        objects.push_back({{"name", "Hall"},
                           {"position", {0, -0.05, 20.0f + hallDepth / 2.0f}},
                           {"components",
                            {{{"type", "NavSurface"}, {"size", {60, 0.1, hallDepth}}, {"walkable", true}},
                             {{"type", "Renderable"}, {"size", {60, 0.1, hallDepth}}}}}});
    }
    BusyCafeScene made{scene.dump(), {}};
    for (int place : places) made.stationNames.push_back(PlaceName(place));
    return made;
}

// A session on a fresh save holding the bench's complete stations, the busy cafe loaded, every station
// opened at 300 and the door opened, then run for a few game minutes.
struct BusyCafe {
    std::filesystem::path dir;
    std::unique_ptr<Session> session;
    std::vector<PCSlot*> stations;
    std::vector<SceneObject*> sprinklers;

    BusyCafe(int stationCount, Layout layout, bool robot = false) {
        // Named by the process, so two runs side by side keep apart.
        dir =
            std::filesystem::temp_directory_path() / ("lanhouse_gameplay_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SessionOptions options;
        options.savePath = dir / "save.db";
        options.contentRoot = kContent;
        options.seed = 7;
        options.registerGameTypes = RegisterGameTypes;
        std::string error;
        session = Session::Open(options, error);
        if (!session) Die("session: " + error);
        SaveStore& store = session->Store();
        if (robot) store.SetInt(std::string(GameKeys::Key_Robot), 1);
        if (layout == Layout::Spread && stationCount > kVenuePlaces)
            Die("the venue has " + std::to_string(kVenuePlaces) + " places, not " +
                std::to_string(stationCount));
        const BusyCafeScene scene = MakeBusyCafeScene(stationCount, layout);
        for (const std::string& holder : scene.stationNames) {
            for (std::string_view kind : {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu, GameKeys::Key_mouse, GameKeys::Key_keyborad})
                store.SetInt(std::string(kind) + holder, 0);
        }
        const auto file = dir / "busy_cafe.json";
        std::ofstream(file) << scene.json;
        const SceneLoadResult loaded = session->Scenes().LoadSceneNow(file.string());
        if (!loaded.Ok()) Die("scene: " + loaded.error->Text());
        World& world = session->GetWorld();
        session->Step();
        // The cafe's own stations and the hall's; the enlargement's stay as the scene has them.
        for (PCSlot* s : world.FindObjectsOfType<PCSlot>()) {
            if (s->GameObject().Path().starts_with("Cafe/")) stations.push_back(s);
        }
        if (static_cast<int>(stations.size()) != stationCount)
            Die("expected " + std::to_string(stationCount) + " stations, found " +
                std::to_string(stations.size()));
        for (PCSlot* s : stations) s->MakeItAvalible(true, "300");
        Door* door = world.FindObjectOfType<Door>();
        Value result;
        std::string callError;
        if (door == nullptr || !door->CallMethod("OnDoorInteracted", {}, result, callError))
            Die("door: " + callError);
        for (PCSlot* s : stations) sprinklers.push_back(s->GameObject().Parent()->Find("Sprinkler"));
        for (int k = 0; k < static_cast<int>(kWarmUpSeconds / Session::kFixedStep); ++k) {
            Spray();
            session->Step();
        }
    }
    // The player's part, kept out of the measured frame: spray what burns, and only that.
    void Spray() {
        for (std::size_t k = 0; k < stations.size(); ++k) {
            const bool burning = stations[k]->isPcOnFire;
            if (sprinklers[k]->ActiveSelf() != burning) sprinklers[k]->SetActive(burning);
        }
    }
    ~BusyCafe() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    [[noreturn]] static void Die(const std::string& why) {
        std::fprintf(stderr, "busy cafe: %s\n", why.c_str());
        std::exit(1);
    }
};

void BM_BusyCafeFrame(benchmark::State& state) {
    const int stationCount = static_cast<int>(state.range(0));
    BusyCafe cafe(stationCount, static_cast<Layout>(state.range(1)));
    World& world = cafe.session->GetWorld();
    if (const char* trace = std::getenv("LANHOUSE_ALLOC_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder now rather than inside a traced allocation
        g_traceLeft = std::strtol(trace, nullptr, 10);
    }
    const auto* nav = world.GetService<NavigationService>();
    double walkingFrames = 0.0;
    std::vector<double> micros;
    std::vector<long> allocations;
    micros.reserve(1 << 16);
    allocations.reserve(1 << 16);
    for (auto _ : state) {
        cafe.Spray();
        const long before = g_allocations.load(std::memory_order_relaxed);
        g_counting = true;
        const auto start = std::chrono::steady_clock::now();
        cafe.session->Step();
        const auto end = std::chrono::steady_clock::now();
        g_counting = false;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        allocations.push_back(g_allocations.load(std::memory_order_relaxed) - before);
        if (nav != nullptr) walkingFrames += nav->AgentCount();
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double q) {
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    long total = 0;
    long allocatingFrames = 0;
    for (long a : allocations) {
        total += a;
        allocatingFrames += a > 0 ? 1 : 0;
    }
    state.counters["stations"] = stationCount;
    double sum = 0.0;
    for (double m : micros) sum += m;
    const double mean = sum / static_cast<double>(micros.size());
    state.counters["median_us"] = at(0.5);
    state.counters["mean_us"] = mean;
    // A station's share of the work is its share of the sum over the frames, so the mean: the median
    // frame of a small cafe is one without a visit's path search or arrival, which a large cafe has in
    // every frame.
    state.counters["us_per_station"] = mean / stationCount;
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.back();
    state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(allocations.size());
    state.counters["allocating_frames_pct"] =
        100.0 * static_cast<double>(allocatingFrames) / static_cast<double>(allocations.size());
    state.counters["customers"] = static_cast<double>(world.CountLive(AIController::StaticType()));
    // Walkers at the end, and on average over the measured frames: the crowd's share of a frame follows them.
    if (nav != nullptr) {
        state.counters["walking"] = nav->AgentCount();
        const double walking = walkingFrames / static_cast<double>(micros.size());
        state.counters["walking_mean"] = walking;
        state.counters["us_per_walker"] = walking > 0.0 ? mean / walking : 0.0;
    }
    int open = 0;
    for (const PCSlot* s : cafe.stations) open += s->_avalibleForGernalUse ? 1 : 0;
    state.counters["open_stations"] = open;
    const AIManager* manager = world.FindObjectOfType<AIManager>();
    state.counters["pool"] = manager != nullptr ? static_cast<double>(manager->_aiSpawned.size()) : 0.0;
}
// Ten game minutes a row: a small cafe sees only a few visits a minute, and the table compares costs
// that come once a visit.
constexpr int kScalingFrames = static_cast<int>(600.0 / Session::kFixedStep + 0.5);

// 64 stations for long enough to show a steady frame never allocates; then the scaling table, with the
// stations spread over the whole venue (the measure), and filled in from the front (the hall as deep as it
// needs, its walks growing with it).
BENCHMARK(BM_BusyCafeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"stations", "spread"})
    ->Args({64, static_cast<int>(Layout::Filled)})
    ->Iterations(200000);
BENCHMARK(BM_BusyCafeFrame)
    ->Name("BM_BusyCafeScaling")
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"stations", "spread"})
    ->ArgsProduct({{8, 16, 64, 128, 256},
                   {static_cast<int>(Layout::Spread), static_cast<int>(Layout::Filled)}})
    ->Iterations(kScalingFrames);

// One game hour of the default cafe kept busy: its 8 stations open, the door open, the robot bought.
void BM_BusyCafeHour(benchmark::State& state) {
    BusyCafe cafe(kCafeStations, Layout::Filled, true);
    constexpr int kHourFrames = static_cast<int>(3600.0 / Session::kFixedStep + 0.5);
    for (auto _ : state) {
        for (int k = 0; k < kHourFrames; ++k) {
            cafe.Spray();
            cafe.session->Step();
        }
    }
    World& world = cafe.session->GetWorld();
    state.counters["customers"] = static_cast<double>(world.CountLive(AIController::StaticType()));
    if (const auto* physics = world.GetService<PhysicsWorld>()) {
        state.counters["colliders"] = physics->ColliderCount();
        state.counters["trigger_pairs"] = physics->PairCount();
    }
}
BENCHMARK(BM_BusyCafeHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lh
