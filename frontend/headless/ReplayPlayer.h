// Playing a recording back: the same seed, clock and starting save, each input before its frame.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "frontend/common/RunOptions.h"
#include "frontend/input/ReplayFile.h"
#include "frontend/input/StateHash.h"

namespace lh {

// Plays a recording headless at the fixed step on a save of its own (made from the recording's rows in
// a new temporary folder, removed afterwards) and ends with the hashes of the save and the world.
class ReplayPlayer {
  public:
    // Reads the file; empty with `error` ("replay FILE: line N: …") when it can't be played.
    static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);

    // Plays `replay` with the run's content and log options; the hashes at the end, or empty with
    // `error` when the session can't start or a scene fails to load.
    static std::optional<StateHash> Play(const Replay& replay, const RunOptions& options, std::string& error);

    // The whole --replay run: load, play, print "state hash: save … world …" on `out`. The exit status:
    // 0, or 2 with the reason on `err`.
    static int Run(const RunOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace lh
