// Making a session: log, save, registry, world and services, in an order every front end shares.
#include "platform/scene/Session.h"

#include "platform/ads/AdNetwork.h"

#include <chrono>
#include <cstdlib>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Cues.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/Materials.h"
#include "platform/scene/PlatformTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/PointerState.h"

namespace lh {

namespace {
bool HasScenes(const std::filesystem::path& root) {
    std::error_code ec;
    return !root.empty() && std::filesystem::is_directory(root / "scenes", ec);
}
}  // namespace

std::filesystem::path Session::FindContentRoot(const std::filesystem::path& fallback) {
    if (const char* env = std::getenv("LANHOUSE_CONTENT"); env != nullptr && HasScenes(env)) return env;
    if (HasScenes("content")) return "content";
    if (HasScenes(fallback)) return fallback;
    return {};
}

std::unique_ptr<Session> Session::Open(SessionOptions options, std::string& error) {
    if (options.contentRoot.empty()) options.contentRoot = FindContentRoot();
    if (!HasScenes(options.contentRoot)) {
        error = options.contentRoot.empty()
                    ? "no content folder found (set LANHOUSE_CONTENT or run from the game's folder)"
                    : "content folder " + options.contentRoot.string() + " has no scenes/ folder";
        return nullptr;
    }
    std::unique_ptr<Session> session(new Session(std::move(options)));
    if (!session->_options.logFile.empty() && !session->_log.OpenFile(session->_options.logFile)) {
        error = "cannot open the log file " + session->_options.logFile.string();
        return nullptr;
    }
    // Materials are plain data the game may recolour, so headless runs read them too.
    std::string materialError;
    auto* materials = session->_world->GetService<Materials>();
    if (!materials->LoadFolder(session->_options.contentRoot / "materials", materialError)) {
        error = materialError;
        return nullptr;
    }
    return session;
}

Session::Session(SessionOptions options) : _options(std::move(options)) {
    _log.SetEcho(_options.echoLog);
    const std::filesystem::path savePath =
        _options.savePath.empty() ? SaveStore::DefaultPath() : _options.savePath;
    _store = SaveStore::Open(savePath, _log);

    RegisterPlatformTypes(_registry);
    if (_options.registerGameTypes) _options.registerGameTypes(_registry);

    _world = std::make_unique<World>(_log);
    if (_options.seed) SetSeed(*_options.seed);
    World& world = *_world;
    world.GetTime().targetFrameRate = 60;
    // The wall clock starts at the real date and time; scripts set their own (`clock`) when they
    // depend on it.
    world.GetTime().wallClock =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    world.AddService<GameServices>(*_store);
    world.AddService<Cues>();
    world.AddService<PhysicsWorld>(world);
    world.AddService<NavigationService>();
    world.AddService<Tweens>();
    world.AddService<ObjectPool>();
    world.AddService<Audio>(world);
    world.AddService<PointerState>();
    world.AddService<PointerDispatcher>();
    world.AddService<Devices>(_log);
    world.AddService<AdNetworkSettings>();
    world.AddService<Materials>();
    _scenes = &world.AddService<SceneManager>(world, _registry, _options.contentRoot, _store.get());
}

Session::~Session() {
    // The world goes first: its components may still hold the store.
    _world.reset();
    _store.reset();
}

void Session::SetSeed(std::uint64_t seed) {
    _seed = seed;
    _world->GetRandom().Seed(seed);
    // Looks and the ad network draw from their own generators, tied to the same seed so a run replays
    // exactly, yet never shifting the game's own sequence.
    _world->GetEffectsRandom().Seed(seed ^ 0x2545F4914F6CDD1DULL);
    AdNetwork::Of(*_world).Seed(seed ^ AdNetwork::kDefaultSeed);
}

void Session::Step() {
    _world->Step(kFixedStep);
}

void Session::StepFrames(int n) {
    for (int k = 0; k < n; ++k) _world->Step(kFixedStep);
}

SceneLoadResult Session::Reach(std::string_view scene) {
    const int target = _scenes->BuildIndexOf(scene);
    // A file that can't even be read stops here, before the earlier scenes run any game code.
    SceneDocument doc;
    SceneLoadError error;
    if (!_scenes->Loader().Parse(_scenes->FileOf(scene), doc, error)) {
        SceneLoadResult r;
        r.error = std::move(error);
        return r;
    }
    for (int k = 0; k < target; ++k) {
        if (_scenes->WasVisited(k)) continue;
        SceneLoadResult earlier = _scenes->LoadSceneNow(k);
        if (!earlier.Ok()) return earlier;
        Step();
        if (auto late = _scenes->TakeLoadError()) {
            SceneLoadResult r;
            r.error = std::move(late);
            return r;
        }
    }
    return _scenes->LoadSceneNow(scene);
}

}  // namespace lh
