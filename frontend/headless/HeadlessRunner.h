// The game without a window: a fixed-step loop that runs for a while or runs a scenario script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace lh {

class EconomyReport;
class Session;

// The headless runner's command-line options.
struct HeadlessOptions {
    std::filesystem::path savePath;     // --save; empty for the default save
    std::optional<std::uint64_t> seed;  // --seed
    std::string script;                 // --script FILE, or "-" for standard input; empty for none
    std::string scene;                  // --scene NAME; empty for build position 0
    double seconds = 60.0;              // --seconds of game time without a script
    std::filesystem::path logFile;      // --log-file
    std::filesystem::path contentRoot;  // --content; empty to look for it
    bool verbose = false;               // --verbose: ordinary log lines to standard error too
    std::filesystem::path reportDir;    // --report: the economy report's folder; empty for none
};

// Runs the game with null audio, simulated devices and the fixed 1/60 s step. Without a script it loads
// the first scene (or --scene) and runs --seconds of game time, printing a summary line each game minute
// (and at the end); started at the splash, it presses the title menu's Play and Start buttons as they
// come up (MenuPilot), so the run reaches the game. With a script it hands over to ScriptRunner. Returns the
// process's exit status: 0, 1 for a failed expectation, 2 for a script, load or start-up error. With
// --report the run also writes an economy report (EconomyReport); a folder it can't write exits 2.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(HeadlessOptions options) : _options(std::move(options)) {}

    // Runs to the end; `out` gets summaries and prints, `err` failures and errors.
    int Run(std::ostream& out, std::ostream& err);

    // One summary line: game time, frame, scene, objects, and cash and customers when the game has them.
    static std::string Summary(Session& session);

  private:
    int RunFor(Session& session, std::ostream& out, std::ostream& err);
    int RunScript(Session& session, std::ostream& out, std::ostream& err);

    HeadlessOptions _options;
    EconomyReport* _report = nullptr;  // the run's report while it runs, else null
};

}  // namespace lh
