// The game without a window: a fixed-step loop that runs for a while or runs a scenario script.
#pragma once

#include <iosfwd>
#include <string>

#include "frontend/common/RunOptions.h"

namespace lh {

class EconomyReport;
class ReplayRecorder;
class Session;

// Runs the game with null audio, simulated devices and the fixed 1/60 s step. Without a script it loads
// the first scene (or --scene) and runs --seconds of game time, printing a summary line each game minute
// (and at the end); started at the splash, it presses the title menu's Play and Start buttons as they
// come up (MenuPilot), so the run reaches the game. With a script it hands over to ScriptRunner. Returns the
// process's exit status: 0, 1 for a failed expectation, 2 for a script, load or start-up error. With
// --report the run also writes an economy report (EconomyReport); a folder it can't write exits 2.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(RunOptions options) : _options(std::move(options)) {}

    // Runs to the end; `out` gets summaries and prints, `err` failures and errors.
    int Run(std::ostream& out, std::ostream& err);

    // One summary line: game time, frame, scene, objects, and cash and customers when the game has them.
    static std::string Summary(Session& session);

  private:
    int RunFor(Session& session, std::ostream& out, std::ostream& err);
    int RunScript(Session& session, std::ostream& out, std::ostream& err);

    RunOptions _options;
    EconomyReport* _report = nullptr;     // the run's report while it runs, else null
    ReplayRecorder* _recorder = nullptr;  // the run's recording while it runs, else null
};

}  // namespace lh
