// Recordings of a session: the save it started on, its seed and wall clock, and every input with the
// frame it came before, as a versioned line-based text file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frontend/input/PlayerInput.h"
#include "platform/store/SaveStore.h"

namespace lh {

class Session;

// Something from the machine rather than the player that the game still hears of.
struct DeviceEvent {
    enum class Kind { Network, Focus, AdClosed };
    Kind kind = Kind::Network;
    bool on = true;  // online / focus regained; unused for a closed ad
};

// One line of a recording: an input or a device event, applied before the frame numbered `frame`.
struct ReplayEvent {
    std::int64_t frame = 0;
    std::variant<PlayerInput, DeviceEvent> what;
};

// A whole recording. The text form:
//
//   lanhouse-replay 1
//   seed 7
//   clock 1798170300.25            wall clock at the start, seconds since 1970 (UTC)
//   network online                 the machine's network at the start
//   viewport 1280 720              the pointer's screen, pixels
//   scene "GamePlay"               the scene the session was taken to
//   pref "CashNew" int 1000        every row of the save it started on, one a line
//   start
//   12 press "HUD/ActionButton"    then the events, each with its frame
//   40 move 0.5 -0.25
//   end 3600                       the last frame stepped
//
// Texts are quoted with \" \\ \n \t escapes; numbers are written so they read back exactly. A file
// that is malformed, cut short (no `end`) or of a newer version is refused with its line.
struct Replay {
    static constexpr int kVersion = 1;

    std::uint64_t seed = 0;
    double wallClock = 0.0;
    bool online = true;
    float viewportWidth = 1280.0f;
    float viewportHeight = 720.0f;
    std::string scene;
    std::vector<SaveStore::Entry> prefs;
    std::vector<ReplayEvent> events;
    std::int64_t endFrame = 0;

    // Reads a recording; empty with `error` ("line 3: …") when it is not one this game can play.
    static std::optional<Replay> Read(std::istream& in, std::string& error);
};

// Writes a recording as the session runs: the start when the scene is about to be reached, then each
// event as it comes (flushed, so a crash keeps what came before), then the end.
class ReplayRecorder {
  public:
    // Creates (or empties) the file; null with `error` when it can't be written.
    static std::unique_ptr<ReplayRecorder> Open(const std::filesystem::path& file, std::string& error);

    // The session as it stands, about to be taken to `scene`: seed, wall clock, network, save rows.
    void Start(Session& session, const std::string& scene, float viewportWidth, float viewportHeight);
    bool Started() const { return _started; }
    // An event before the frame numbered `frame`; nothing before Start.
    void Add(std::int64_t frame, const PlayerInput& input);
    void Add(std::int64_t frame, const DeviceEvent& event);
    // Writes the end line; false with `error` when the file could not be written whole.
    bool Finish(std::int64_t lastFrame, std::string& error);

  private:
    explicit ReplayRecorder(std::filesystem::path file) : _file(std::move(file)) {}
    void Line(const std::string& text);

    std::filesystem::path _file;
    std::ofstream _out;
    bool _started = false;
};

// The text of one event line after its frame ("press \"HUD/ActionButton\""), as the file holds it.
std::string ReplayEventText(const std::variant<PlayerInput, DeviceEvent>& what);

}  // namespace lh
