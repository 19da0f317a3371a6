// One run of the game: the log, the save, the world with its services and scenes, and the fixed step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneLoadResult.h"

namespace lh {

class SaveStore;
class SceneManager;
class World;

// What a front end starts a session with.
struct SessionOptions {
    std::filesystem::path savePath;     // the save file; empty for SaveStore::DefaultPath()
    std::filesystem::path contentRoot;  // holds scenes/ and prefabs/; empty for FindContentRoot()
    std::filesystem::path logFile;      // log lines are appended here too when set
    std::optional<std::uint64_t> seed;  // the game generator's seed; the generator's default when unset
    bool echoLog = false;               // copies ordinary log lines to standard error
    // Adds the game's component types to the registry (RegisterGameTypes from game/GameTypes.h); the
    // engine's own are always there.
    std::function<void(TypeRegistry&)> registerGameTypes;
};

// Wires one run of the game the same way for every front end: the headless runner, the desktop window
// and tests. It owns, in this order of making (and the reverse of ending):
//
//   Log            GetLog()
//   SaveStore      Store()      opened at options.savePath (never fails: see SaveStore::Open)
//   TypeRegistry   Registry()   engine types (RegisterPlatformTypes) + options.registerGameTypes
//   World          GetWorld()   seeded, with its services:
//       GameServices        the save store for game code (GameServices::StoreOf(component))
//       SceneManager        Scenes(): the build list and scene switches
//       Materials           every content/materials/*.json (a bad file fails Open)
//       PhysicsWorld, NavigationService, Tweens, ObjectPool, Audio (silent, recording), PointerState,
//       Devices, AdNetworkSettings — the engine services, with their headless stand-ins; a front end
//       swaps in its own backends through them (Audio::SetBackend, …).
//
// The game advances in fixed steps of kFixedStep seconds (Step), whatever the front end's frame rate. The
// wall clock starts at the real date and time.
class Session {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;  // s of real time per frame

    // Starts a session; null with `error` set when something outside the game is unusable (no content
    // folder, a log file that can't be opened).
    static std::unique_ptr<Session> Open(SessionOptions options, std::string& error);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    Log& GetLog() { return _log; }
    SaveStore& Store() { return *_store; }
    World& GetWorld() { return *_world; }
    const TypeRegistry& Registry() const { return _registry; }
    SceneManager& Scenes() { return *_scenes; }
    const SessionOptions& Options() const { return _options; }
    // The seed the game generator was last seeded with (0 when it kept its default).
    std::uint64_t SeedValue() const { return _seed; }

    // Reseeds the game generator (scripts' `seed`).
    void SetSeed(std::uint64_t seed);
    // Advances one frame of kFixedStep.
    void Step();
    // Advances n frames.
    void StepFrames(int n);

    // Loads a scene as if the app had got there on its own: the build-list scenes before it that this
    // run has not shown yet are loaded first, one frame each, so whatever they keep through loads (the ad
    // manager and the like) exists; then the scene itself. A scene outside the build list loads directly.
    // Its file is read first, so a malformed one fails before any game code runs.
    SceneLoadResult Reach(std::string_view scene);

    // Where the game's content is: $LANHOUSE_CONTENT, else ./content, else `fallback` (the source tree's
    // content folder, which the app is built with). Empty when none of them holds a scenes/ folder.
    static std::filesystem::path FindContentRoot(const std::filesystem::path& fallback = {});

  private:
    explicit Session(SessionOptions options);

    SessionOptions _options;
    Log _log;
    std::unique_ptr<SaveStore> _store;
    TypeRegistry _registry;
    std::unique_ptr<World> _world;
    SceneManager* _scenes = nullptr;
    std::uint64_t _seed = 0;
};

}  // namespace lh
