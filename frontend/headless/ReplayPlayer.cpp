// Playing a recording: setting the session up as it started, then the events frame by frame.
#include "frontend/headless/ReplayPlayer.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <system_error>

#include <unistd.h>

#include "frontend/input/InputLayer.h"
#include "game/GameTypes.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/PointerState.h"

namespace lh {
namespace {

// A folder for the replay's save, removed again however the replay ends.
class ScratchFolder {
  public:
    // The process id and the clock count keep the folder's name apart from those of other
    // processes and of other replays in this one. A failure to create it is kept in _ec, so check
    // Ok() before using Path().
    ScratchFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        _path =
            std::filesystem::temp_directory_path() / fmt::format("lanhouse-replay-{}-{}", getpid(), stamp);
        std::filesystem::create_directories(_path, _ec);
    }
    // A copy would delete the same folder when it is destroyed, while the other still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // With an error code the removal doesn't throw, which would end the process from inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    bool Ok() const { return !_ec; }
    std::string Error() const { return _ec.message(); }

  private:
    std::filesystem::path _path;
    std::error_code _ec;
};

// Network and focus events are dropped when the world has no Devices service.
void ApplyDevice(World& world, const DeviceEvent& event) {
    switch (event.kind) {
        case DeviceEvent::Kind::Network:
            if (auto* devices = world.GetService<Devices>()) devices->SetInternetReachable(event.on);
            break;
        case DeviceEvent::Kind::Focus:
            if (auto* devices = world.GetService<Devices>()) devices->SetApplicationFocus(world, event.on);
            break;
        case DeviceEvent::Kind::AdClosed:
            AdNetwork::Of(world).CloseCurrentAd();
            break;
    }
}

}  // namespace

std::optional<Replay> ReplayPlayer::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is caught first
    // and gets its own message.
    if (std::filesystem::is_directory(file, ec)) {
        error = "replay " + file.string() + ": a folder, not a recording";
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        error = "replay " + file.string() + ": cannot read it";
        return std::nullopt;
    }
    std::string why;
    std::optional<Replay> replay = Replay::Read(in, why);
    if (!replay) error = "replay " + file.string() + ": " + why;
    return replay;
}

std::optional<StateHash> ReplayPlayer::Play(const Replay& replay, const RunOptions& options,
                                            std::string& error) {
    // Declared before the session, so it is destroyed after it: on each return path the session
    // lets go of save.db before the folder is removed.
    ScratchFolder scratch;
    if (!scratch.Ok()) {
        error = "cannot make a folder for the replay's save: " + scratch.Error();
        return std::nullopt;
    }
    // A copy of the run's options; the save path, the seed and the type registration are then
    // replaced, so the replay doesn't touch the save those options name.
    SessionOptions sessionOptions = options.session;
    sessionOptions.savePath = scratch.Path() / "save.db";
    sessionOptions.seed = replay.seed;
    sessionOptions.registerGameTypes = RegisterGameTypes;
    std::unique_ptr<Session> session = Session::Open(std::move(sessionOptions), error);
    if (!session) return std::nullopt;
    SaveStore& store = session->Store();
    // The recorded rows go in before Reach loads the scene, so objects that read the save as they
    // start find the values the recording began with.
    for (const SaveStore::Entry& entry : replay.prefs) {
        switch (entry.type) {
            case PrefType::Int:
                store.SetInt(entry.key, entry.intValue);
                break;
            case PrefType::Float:
                store.SetFloat(entry.key, entry.floatValue);
                break;
            case PrefType::String:
                store.SetString(entry.key, entry.stringValue);
                break;
        }
    }
    World& world = session->GetWorld();
    // Clock, network and viewport are also set ahead of the scene, for the same reason.
    world.GetTime().wallClock = replay.wallClock;
    if (auto* devices = world.GetService<Devices>()) devices->SetInternetReachable(replay.online);
    if (auto* pointer = world.GetService<PointerState>())
        pointer->SetViewport(Vector2(replay.viewportWidth, replay.viewportHeight));
    const SceneLoadResult loaded = session->Reach(replay.scene);
    if (!loaded.Ok()) {
        error = "load error: " + loaded.error->Text();
        return std::nullopt;
    }

    InputLayer inputs(*session);
    const Time& time = world.GetTime();
    std::size_t next = 0;
    // Plays the events up to the current frame in file order; `next` stays between calls, so none
    // is played twice. With events at frames 10, 10 and 12 and the count at 10, the first two run
    // and `next` stops at 2. An event out of frame order would hold back those behind it.
    const auto applyDue = [&] {
        // Inputs the game refused when recorded are refused again the same way; they are played all the
        // same, so a refusal that changed nothing changes nothing here either.
        while (next < replay.events.size() && replay.events[next].frame <= time.frameCount) {
            const ReplayEvent& event = replay.events[next++];
            if (const auto* input = std::get_if<PlayerInput>(&event.what)) {
                inputs.Apply(*input);
            } else {
                ApplyDevice(world, std::get<DeviceEvent>(event.what));
            }
        }
    };
    // applyDue would take an earlier event too, but late, and the replay would drift from the
    // recording without a word. An event at exactly the current frame is fine.
    if (!replay.events.empty() && replay.events.front().frame < time.frameCount) {
        error = fmt::format("the first event is at frame {}, before the scene was reached (frame {})",
                            replay.events.front().frame, time.frameCount);
        return std::nullopt;
    }
    // Events marked with a frame are applied while the count still has that number, before the
    // step that runs on from it. If the scene is reached at or after endFrame, no step runs.
    while (time.frameCount < replay.endFrame) {
        applyDue();
        session->Step();
        // A scene asked for during play can fail inside a step; the replay then ends with no hash,
        // since the state would no longer be the recorded one.
        if (auto late = session->Scenes().TakeLoadError()) {
            error = "load error: " + late->Text();
            return std::nullopt;
        }
    }
    // What came after the last step (a click run between frames) is part of the end too.
    applyDue();
    // The hash reads the live session, so it has to be taken before the reset.
    StateHash hash = HashState(*session);
    session.reset();
    return hash;
}

int ReplayPlayer::Run(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<Replay> replay = Load(options.replay, error);
    if (!replay) {
        err << "lanhouse: " << error << std::endl;
        return 2;
    }
    const std::optional<StateHash> hash = Play(*replay, options, error);
    if (!hash) {
        err << "lanhouse: " << error << std::endl;
        return 2;
    }
    out << "state hash: " << hash->Text() << std::endl;
    return 0;
}

}  // namespace lh
