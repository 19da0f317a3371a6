// Runs scenario scripts: one command a line, driving the game and checking what it does.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontend/headless/ScriptQuery.h"
#include "frontend/headless/ScriptToken.h"
#include "frontend/input/InputLayer.h"

namespace lh {

class EconomyReport;
class ReplayRecorder;
class Session;

// Exit statuses of the headless runner and its scripts.
enum class RunStatus : int {
    Ok = 0,            // the script ran to its end (or quit)
    ExpectFailed = 1,  // an expect, until, walk or press did not hold: "expect failed: line N: …"
    ScriptError = 2,   // a line that can't run, or a scene that can't load: "script error: line N: …"
};

// Executes a scenario script against a session, line by line:
//
//   seed N · clock YYYY-MM-DDTHH:MM:SS · clock advance SECONDS · pref KEY int|float|string VALUE
//   load SCENE · wait SECONDS · frames N · until VALUE OP LITERAL [max SECONDS] · timescale X
//   teleport REF · walk REF · press REF · pointer down|up|at X Y · type REF TEXT…
//   toggle REF on|off · slide REF VALUE · input attack|spray|sprint|drop on|off|tap
//   call REF METHOD [ARGS…] · set REF.field VALUE · rng force N · rng free
//   focus lost|regained · network online|offline
//   ads fill P · ads fail load|show on|off · ads fail show TIER on|off · ads earn on|off
//   ads consent allowed|notyet|error · ads init ok|fail
//   print VALUE · print tree [PATH] · print prefs · print call REF METHOD [ARGS…]
//   expect VALUE OP LITERAL · expect call REF METHOD [ARGS…] OP LITERAL
//   expect log "TEXT" · expect no-log "TEXT" · quit
//
// REF and VALUE are as ScriptQuery reads them; `press` replaces a "{VALUE}" inside its REF by the
// value's text. `pointer` reports the primary pointer (screen pixels on a 1280 × 720 screen) and steps
// one frame. `wait` and `until` count game time; while the game is paused (time scale 0, as after
// `timescale 0`) they count real time instead, so a paused game can't hang a script. `expect log` looks at
// the lines since its previous match and consumes them up to the line it matched, so two lines of one
// frame can be expected one after the other; the last 20,000 lines are kept. A TIER is the ad manager's:
// -1 high, 0 medium, 1 low. Call arguments are numbers, true/false, (x, y, z), @REF for an object or
// component, or text. `set` takes a value in the scene file's form ([1, 2, 3], "#ff0000", a path for a
// reference). Print output goes to `out`; failures and errors go to `err` and end the run.
class ScriptRunner {
  public:
    // The session must outlive the runner.
    ScriptRunner(Session& session, std::ostream& out, std::ostream& err);

    // The commands, one a line, for `lanhouse --script-help`.
    static const char* Help();

    // Runs a whole script; returns how it ended.
    RunStatus Run(std::istream& script);
    // A report that samples after every frame the script steps; null for none.
    void SetReport(EconomyReport* report) { _report = report; }
    // Records the script's session from its `load` on: its inputs and device events. A recorded script
    // may set the seed, the clock and prefs before its one `load`, and after it only give inputs, wait
    // and check; test controls (teleport, call, set, rng, ads, timescale) are refused, since a
    // recording holds the player's inputs only.
    void SetRecorder(ReplayRecorder* recorder);
    // The line being run (1-based), or of the last one run.
    int Line() const { return _line; }
    // Where the script's player inputs (press, pointer, walk, type, toggle, slide, input) enter the game.
    InputLayer& Inputs() { return _input; }

  private:
    // How one command ended: carry on, stop the script, or fail with a message.
    struct Outcome {
        RunStatus status = RunStatus::Ok;
        std::string message;
        bool quit = false;
    };
    using Words = std::vector<ScriptToken>;

    Outcome Execute(const Words& w);
    static Outcome Fail(std::string message) { return {RunStatus::ExpectFailed, std::move(message), false}; }
    static Outcome Error(std::string message) { return {RunStatus::ScriptError, std::move(message), false}; }

    Outcome Load(const Words& w);
    Outcome Wait(const Words& w);
    Outcome Frames(const Words& w);
    Outcome Until(const Words& w);
    Outcome Expect(const Words& w);
    Outcome Print(const Words& w);
    Outcome Pref(const Words& w);
    Outcome Clock(const Words& w);
    Outcome Call(const Words& w);
    Outcome Set(const Words& w);
    Outcome Rng(const Words& w);
    Outcome Press(const Words& w);
    Outcome Pointer(const Words& w);
    Outcome Type(const Words& w);
    Outcome Toggle(const Words& w);
    Outcome Slide(const Words& w);
    Outcome Teleport(const Words& w);
    Outcome Walk(const Words& w);
    Outcome Input(const Words& w);
    Outcome Focus(const Words& w);
    Outcome Network(const Words& w);
    Outcome Ads(const Words& w);
    Outcome FailShow(const Words& w, bool on);
    Outcome TimeScale(const Words& w);
    Outcome ExpectCall(const Words& w);
    // Applies a player input to the element a REF resolved to; a refused or missing one fails.
    Outcome Give(const PlayerInput& input, Component* element, const std::string& shown);
    // Calls w[first+1] on the REF w[first] with w[first+2..end) as arguments.
    Outcome CallMethod(const Words& w, std::size_t first, std::size_t end, Value& result);

    // Steps one frame; an error outcome when a scene switched to during it failed to load.
    Outcome StepFrame();
    // Steps frames until `seconds` of game time have passed (real time while paused) or `stop` holds.
    Outcome Advance(double seconds, const std::function<bool()>& stop = {});
    // Reads "VALUE OP LITERAL" out of w[first..end).
    Outcome Condition(const Words& w, std::size_t first, std::size_t end, bool& holds, std::string& shown);
    void PrintTree(const SceneObject& o, int depth);

    Session& _session;
    ScriptQuery _query;
    InputLayer _input;
    std::ostream& _out;
    std::ostream& _err;
    int _line = 0;
    EconomyReport* _report = nullptr;
    ReplayRecorder* _recorder = nullptr;
};

}  // namespace lh
