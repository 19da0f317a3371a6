// The scenario script commands: loading, stepping, driving the game's inputs, and checking its state.
#include "frontend/headless/ScriptRunner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "frontend/headless/EconomyReport.h"
#include "frontend/input/ReplayFile.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace lh {

namespace {

constexpr double kWalkLimit = 60.0;                  // s of game time a walk may take
constexpr double kUntilDefault = 120.0;              // s of game time an until waits by default
constexpr double kLastClockSecond = 253402300799.0;  // 9999-12-31T23:59:59, s since 1970
// Log lines a script keeps for `expect log`: a game day writes about ten thousand.
constexpr std::size_t kCaptureLines = 20000;
// Characters of a failing line's text that an error message repeats.
constexpr std::size_t kEchoLimit = 300;
constexpr float kMaxTimeScale = 100.0f;

// Long messages (a line of megabytes) are cut, saying how long they were.
std::string Bounded(std::string text) {
    if (text.size() <= kEchoLimit) return text;
    const std::size_t total = text.size();
    text.resize(kEchoLimit);
    return text + "… (" + std::to_string(total) + " characters)";
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseOnOff(const ScriptToken& word, bool& out) {
    if (word.text == "on") return out = true, true;
    if (word.text == "off") return out = false, true;
    return false;
}

// Paths in `set` values resolve against the running game, as script references do.
class ScriptFieldContext : public FieldContext {
  public:
    explicit ScriptFieldContext(const ScriptQuery& query) : _query(query) {}
    Object* Resolve(std::string_view path, const TypeInfo* wanted) override {
        ScriptQuery::Target t;
        if (!_query.Resolve(path, t, error)) return nullptr;
        if (t.component != nullptr) return t.component;
        if (wanted != nullptr) {
            if (Component* c = t.object->GetComponent(*wanted)) return c;
            if (Component* c = t.object->GetComponentInChildren(*wanted, true)) return c;
            error = "no " + wanted->name + " on '" + t.object->Path() + "'";
            return nullptr;
        }
        return t.object;
    }

  private:
    const ScriptQuery& _query;
};

}  // namespace

const char* ScriptRunner::Help() {
    return R"(Scenario scripts: one command a line, # starts a comment.

  seed N                          seed the game generator (before load)
  clock YYYY-MM-DDTHH:MM:SS       set the wall clock
  clock advance SECONDS           move the wall clock (it stays within the years 1970 to 9999)
  pref KEY int|float|string VALUE write a stored value
  load SCENE                      load a scene by name or build position
  wait SECONDS / frames N         advance game time at the fixed step
  until VALUE OP LITERAL [max S]  advance until the condition holds (fails after max, 120 s)
  timescale X                     set the time scale, 0 to 100 (0 pauses; wait then counts real time)
  teleport REF / walk REF         put the player at the object / walk there
  press REF                       click the button on that object
  pointer down|up|at X Y          the pointer on a 1280 x 720 screen
  type REF TEXT...                type into a text input and submit it
  toggle REF on|off / slide REF V drive a toggle / a slider
  input attack|spray|sprint|drop on|off|tap
  call REF METHOD [ARGS...]       call a method registered by name
  set REF.field VALUE             set a component field
  rng force N / rng free          force every integer draw to N (clamped) / draw freely
  focus lost|regained             application focus
  network online|offline          internet reachability
  ads fill P                      share of ad requests that fill, 0 to 1
  ads fail load|show on|off       every load / show fails
  ads fail show TIER on|off       shows of one tier fail: -1 high, 0 medium, 1 low
  ads earn on|off                 rewarded videos are watched to the end
  ads consent allowed|notyet|error  the player's answer to the consent form
  ads init ok|fail                the ad SDK's initialisation
  print VALUE / print tree [PATH] / print prefs
  print call REF METHOD [ARGS...] a method's return value
  expect VALUE OP LITERAL         OP is == != < <= > >=; fails with status 1
  expect call REF METHOD [ARGS...] OP LITERAL
  expect log "TEXT"               a log line since the previous match has TEXT; consumed up to that line
  expect no-log "TEXT"            no log line since the previous match has TEXT
  quit                            end (also at the end of the file)

REF: Path/To/Object, Object:Component (on it or below), :Component (the first on an active object; an
inactive one only when none is active, with a note). VALUE: pref KEY, cash, time, clock, count Type,
REF.field[.field...] with .active .name .tag .position .localPosition .rotation .scale .childCount
.fill on objects. A syntax error or unknown reference ends the script with status 2.
)";
}

ScriptRunner::ScriptRunner(Session& session, std::ostream& out, std::ostream& err)
    : _session(session), _query(session), _input(session), _out(out), _err(err) {
    _query.SetNotes(&_out);
}

RunStatus ScriptRunner::Run(std::istream& script) {
    _session.GetLog().SetCapture(true);
    _session.GetLog().SetCaptureLimit(kCaptureLines);
    std::string text;
    Words words;
    while (std::getline(script, text)) {
        ++_line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::string error;
        Outcome outcome;
        if (!ScriptToken::Split(text, words, error)) {
            outcome = Error(error);
        } else if (words.empty()) {
            continue;
        } else {
            outcome = Execute(words);
        }
        if (outcome.status == RunStatus::ExpectFailed) {
            _out.flush();
            _err << "expect failed: line " << _line << ": " << Bounded(outcome.message) << std::endl;
            return outcome.status;
        }
        if (outcome.status == RunStatus::ScriptError) {
            _out.flush();
            _err << "script error: line " << _line << ": " << Bounded(outcome.message) << std::endl;
            return outcome.status;
        }
        if (outcome.quit) break;
    }
    _out.flush();
    return RunStatus::Ok;
}

void ScriptRunner::SetRecorder(ReplayRecorder* recorder) {
    _recorder = recorder;
    if (recorder == nullptr) {
        _input.SetObserver({});
        return;
    }
    _input.SetObserver(
        [recorder](std::int64_t frame, const PlayerInput& input) { recorder->Add(frame, input); });
}

ScriptRunner::Outcome ScriptRunner::Execute(const Words& w) {
    const std::string& command = w[0].text;
    if (w[0].quoted) return Error("a command can't be quoted");
    if (_recorder != nullptr) {
        const bool loaded = _recorder->Started();
        const bool calls = w.size() > 1 && w[1].text == "call" && (command == "print" || command == "expect");
        static constexpr std::array<std::string_view, 4> kSetUp{"seed", "clock", "pref", "load"};
        static constexpr std::array<std::string_view, 14> kPlayed{
            "wait",   "frames", "until", "walk",  "press",   "pointer", "type",
            "toggle", "slide",  "input", "focus", "network", "print",   "expect"};
        const auto listed = [&command](const auto& list) {
            return std::find(list.begin(), list.end(), command) != list.end();
        };
        const bool allowed = command == "quit" || (command == "print" && !calls) ||
                             (command == "expect" && !calls) || (!loaded && listed(kSetUp)) ||
                             (loaded && !calls && listed(kPlayed));
        if (!allowed)
            return Error(
                "'" + command + (calls ? " call" : "") + "' can't be recorded " +
                (loaded ? "after the scene is loaded: a recording holds the player's inputs only"
                        : "before the scene is loaded: a recording starts with a seed, clock and prefs"));
    }
    if (command == "seed") {
        int seed = 0;
        if (w.size() != 2 || !ParseInt(w[1].text, seed) || seed < 0)
            return Error("seed takes a whole number 0 or more");
        _session.SetSeed(static_cast<std::uint64_t>(seed));
        return {};
    }
    if (command == "clock") return Clock(w);
    if (command == "pref") return Pref(w);
    if (command == "load") return Load(w);
    if (command == "wait") return Wait(w);
    if (command == "frames") return Frames(w);
    if (command == "until") return Until(w);
    if (command == "teleport") return Teleport(w);
    if (command == "walk") return Walk(w);
    if (command == "press") return Press(w);
    if (command == "pointer") return Pointer(w);
    if (command == "type") return Type(w);
    if (command == "toggle") return Toggle(w);
    if (command == "slide") return Slide(w);
    if (command == "input") return Input(w);
    if (command == "call") return Call(w);
    if (command == "set") return Set(w);
    if (command == "rng") return Rng(w);
    if (command == "focus") return Focus(w);
    if (command == "network") return Network(w);
    if (command == "ads") return Ads(w);
    if (command == "timescale") return TimeScale(w);
    if (command == "print") return Print(w);
    if (command == "expect") return Expect(w);
    if (command == "quit") {
        if (w.size() != 1) return Error("quit takes nothing after it");
        Outcome o;
        o.quit = true;
        return o;
    }
    return Error("unknown command '" + command + "'");
}

ScriptRunner::Outcome ScriptRunner::StepFrame() {
    _session.Step();
    if (_report != nullptr) _report->AfterStep(_session);
    if (auto error = _session.Scenes().TakeLoadError()) return Error("load error: " + error->Text());
    return {};
}

ScriptRunner::Outcome ScriptRunner::Advance(double seconds, const std::function<bool()>& stop) {
    const Time& time = _session.GetWorld().GetTime();
    double elapsed = 0.0;
    // Half a step of slack, so "wait 1" is exactly 60 frames rather than 61 from rounding.
    const double slack = 0.5 * Session::kFixedStep * std::max(static_cast<double>(time.timeScale), 1e-3);
    while (elapsed + slack < seconds) {
        if (stop && stop()) return {};
        Outcome o = StepFrame();
        if (o.status != RunStatus::Ok) return o;
        elapsed += time.deltaTime > 0.0f ? time.deltaTime : time.unscaledDeltaTime;
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::Load(const Words& w) {
    if (w.size() != 2) return Error("load takes one scene name or build position");
    int index = -1;
    std::string scene = w[1].text;
    if (ParseInt(w[1].text, index)) {
        const auto& list = _session.Scenes().BuildList();
        if (index < 0 || index >= static_cast<int>(list.size()))
            return Error("no scene at build position " + w[1].text);
        scene = list[static_cast<std::size_t>(index)].name;
    }
    if (_recorder != nullptr) {
        World& world = _session.GetWorld();
        if (world.GetTime().frameCount != 0)
            return Error("a recorded script loads its scene before any frame runs");
        const auto* pointer = world.GetService<PointerState>();
        const Vector2 screen = pointer != nullptr ? pointer->Viewport() : Vector2(1280.0f, 720.0f);
        _recorder->Start(_session, scene, screen.x, screen.y);
    }
    const SceneLoadResult r = _session.Reach(scene);
    if (!r.Ok()) return Error("load error: " + r.error->Text());
    return {};
}

ScriptRunner::Outcome ScriptRunner::Wait(const Words& w) {
    double seconds = 0;
    if (w.size() != 2 || !ParseNumber(w[1].text, seconds) || seconds < 0)
        return Error("wait takes seconds, 0 or more");
    return Advance(seconds);
}

ScriptRunner::Outcome ScriptRunner::Frames(const Words& w) {
    int n = 0;
    if (w.size() != 2 || !ParseInt(w[1].text, n) || n < 0)
        return Error("frames takes a whole number, 0 or more");
    for (int k = 0; k < n; ++k) {
        Outcome o = StepFrame();
        if (o.status != RunStatus::Ok) return o;
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::Condition(const Words& w, std::size_t first, std::size_t end, bool& holds,
                                              std::string& shown) {
    std::size_t op = first;
    while (op < end && !(ScriptQuery::IsOperator(w[op].text) && !w[op].quoted)) ++op;
    if (op == end) return Error("expected VALUE OP LITERAL, OP one of == != < <= > >=");
    if (op == first) return Error("a value is missing before " + w[op].text);
    if (op + 1 >= end) return Error("a literal is missing after " + w[op].text);
    const Words valueWords(w.begin() + static_cast<std::ptrdiff_t>(first),
                           w.begin() + static_cast<std::ptrdiff_t>(op));
    ScriptToken literal;
    if (op + 2 == end) {
        literal = w[op + 1];
    } else {
        const Words rest(w.begin() + static_cast<std::ptrdiff_t>(op + 1),
                         w.begin() + static_cast<std::ptrdiff_t>(end));
        literal.text = ScriptToken::Join(rest, 0);
    }
    Value actual;
    std::string error;
    if (!_query.Evaluate(valueWords, actual, error)) return Error(error);
    if (!ScriptQuery::Compare(actual, w[op].text, literal, holds, error)) return Error(error);
    shown = ScriptQuery::Text(actual);
    return {};
}

ScriptRunner::Outcome ScriptRunner::Until(const Words& w) {
    std::size_t end = w.size();
    double limit = kUntilDefault;
    if (end >= 2 && w[end - 2].text == "max" && !w[end - 2].quoted) {
        if (!ParseNumber(w[end - 1].text, limit) || limit < 0) return Error("max takes seconds, 0 or more");
        end -= 2;
    }
    bool holds = false;
    std::string shown;
    Outcome o = Condition(w, 1, end, holds, shown);
    if (o.status != RunStatus::Ok) return o;
    bool failed = false;
    o = Advance(limit, [&] {
        if (failed) return true;
        Outcome c = Condition(w, 1, end, holds, shown);
        if (c.status != RunStatus::Ok) failed = true;
        return holds || failed;
    });
    if (o.status != RunStatus::Ok) return o;
    if (failed) return Condition(w, 1, end, holds, shown);
    // The last frame may have made it hold.
    o = Condition(w, 1, end, holds, shown);
    if (o.status != RunStatus::Ok) return o;
    if (!holds) {
        const Words expr(w.begin() + 1, w.begin() + static_cast<std::ptrdiff_t>(end));
        return Fail("until " + ScriptToken::Join(expr, 0) + ": still not so after " +
                    ToText(static_cast<float>(limit)) + " s (it is " + shown + ")");
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::Expect(const Words& w) {
    if (w.size() >= 2 && !w[1].quoted && (w[1].text == "log" || w[1].text == "no-log")) {
        if (w.size() != 3) return Error("expect " + w[1].text + " takes one \"TEXT\"");
        Log& log = _session.GetLog();
        const std::string& text = w[2].text;
        const LogLine* found = nullptr;
        std::size_t at = 0;
        for (const LogLine& line : log.Captured()) {
            if (line.text.find(text) != std::string::npos) {
                found = &line;
                break;
            }
            ++at;
        }
        if (w[1].text == "log") {
            if (found == nullptr)
                return Fail("expect log \"" + text + "\": no log line since the last expect log has it");
            // Up to the matched line only: a later line of the same frame is still there to expect.
            log.DropCaptured(at + 1);
            return {};
        }
        if (found != nullptr)
            return Fail("expect no-log \"" + text + "\": the log has \"" + found->text + "\"");
        return {};
    }
    if (w.size() >= 2 && !w[1].quoted && w[1].text == "call") return ExpectCall(w);
    bool holds = false;
    std::string shown;
    Outcome o = Condition(w, 1, w.size(), holds, shown);
    if (o.status != RunStatus::Ok) return o;
    if (!holds) return Fail(ScriptToken::Join(w, 1) + " (it is " + shown + ")");
    return {};
}

ScriptRunner::Outcome ScriptRunner::ExpectCall(const Words& w) {
    // expect call REF METHOD [ARGS…] OP LITERAL: the first bare operator after the method ends the call.
    std::size_t op = 4;
    while (op < w.size() && !(ScriptQuery::IsOperator(w[op].text) && !w[op].quoted)) ++op;
    if (w.size() < 4 || op + 1 >= w.size())
        return Error("expect call takes REF METHOD [ARGS…] OP LITERAL, OP one of == != < <= > >=");
    Value result;
    Outcome o = CallMethod(w, 2, op, result);
    if (o.status != RunStatus::Ok) return o;
    ScriptToken literal = w[op + 1];
    if (op + 2 < w.size()) {
        const Words rest(w.begin() + static_cast<std::ptrdiff_t>(op + 1), w.end());
        literal = ScriptToken{ScriptToken::Join(rest, 0), false};
    }
    bool holds = false;
    std::string error;
    if (!ScriptQuery::Compare(result, w[op].text, literal, holds, error)) return Error(error);
    if (!holds) return Fail(ScriptToken::Join(w, 1) + " (it returned " + ScriptQuery::Text(result) + ")");
    return {};
}

void ScriptRunner::PrintTree(const SceneObject& o, int depth) {
    _out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.Name();
    if (!o.ActiveSelf()) _out << " [inactive]";
    if (!o.CompareTag("Untagged")) _out << " #" << o.Tag();
    if (!o.Components().empty()) {
        _out << " (";
        bool first = true;
        for (const auto& c : o.Components()) {
            if (!c->IsAlive()) continue;
            _out << (first ? "" : ", ") << c->GetType().name << (c->IsEnabled() ? "" : " off");
            first = false;
        }
        _out << ")";
    }
    _out << "\n";
    for (const SceneObject* child : o.Children()) PrintTree(*child, depth + 1);
}

ScriptRunner::Outcome ScriptRunner::Print(const Words& w) {
    if (w.size() < 2) return Error("print what? (a value, tree [PATH] or prefs)");
    if (!w[1].quoted && w[1].text == "tree") {
        if (w.size() > 3) return Error("print tree takes at most one path");
        if (w.size() == 3) {
            std::string error;
            SceneObject* o = _query.FindObject(w[2].text, error);
            if (o == nullptr) return Error(error);
            PrintTree(*o, 0);
        } else {
            for (SceneObject* root : _session.GetWorld().Roots()) PrintTree(*root, 0);
        }
        _out.flush();
        return {};
    }
    if (!w[1].quoted && w[1].text == "call") {
        if (w.size() < 4) return Error("print call takes REF METHOD [ARGS…]");
        Value result;
        Outcome o = CallMethod(w, 2, w.size(), result);
        if (o.status != RunStatus::Ok) return o;
        _out << ScriptToken::Join(w, 1) << " = " << ScriptQuery::Text(result) << std::endl;
        return {};
    }
    if (!w[1].quoted && w[1].text == "prefs" && w.size() == 2) {
        for (const SaveStore::Entry& e : _session.Store().Entries()) {
            switch (e.type) {
                case PrefType::Int:
                    _out << e.key << " int " << e.intValue << "\n";
                    break;
                case PrefType::Float:
                    _out << e.key << " float " << ToText(e.floatValue) << "\n";
                    break;
                case PrefType::String:
                    _out << e.key << " string " << e.stringValue << "\n";
                    break;
            }
        }
        _out.flush();
        return {};
    }
    const Words valueWords(w.begin() + 1, w.end());
    Value v;
    std::string error;
    if (!_query.Evaluate(valueWords, v, error)) return Error(error);
    _out << ScriptToken::Join(w, 1) << " = " << ScriptQuery::Text(v) << std::endl;
    return {};
}

ScriptRunner::Outcome ScriptRunner::Pref(const Words& w) {
    if (w.size() < 4) return Error("pref takes KEY int|float|string VALUE");
    const std::string& key = w[1].text;
    const std::string& type = w[2].text;
    SaveStore& store = _session.Store();
    if (type == "int") {
        int v = 0;
        if (w.size() != 4 || !ParseInt(w[3].text, v))
            return Error("pref " + key + ": '" + w[3].text + "' is not a whole number");
        store.SetInt(key, v);
    } else if (type == "float") {
        double v = 0;
        if (w.size() != 4 || !ParseNumber(w[3].text, v))
            return Error("pref " + key + ": '" + w[3].text + "' is not a number");
        store.SetFloat(key, static_cast<float>(v));
    } else if (type == "string") {
        store.SetString(key, ScriptToken::Join(w, 3));
    } else {
        return Error("pref " + key + ": the type is int, float or string, not '" + type + "'");
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::Clock(const Words& w) {
    Time& time = _session.GetWorld().GetTime();
    if (w.size() == 3 && w[1].text == "advance") {
        double seconds = 0;
        if (!ParseNumber(w[2].text, seconds)) return Error("clock advance takes seconds");
        // The clock is read as a date: it stays between 1970 and the end of 9999, never at infinity.
        const double to = time.wallClock + seconds;
        if (!(to >= 0.0 && to <= kLastClockSecond))
            return Error("clock advance " + w[2].text + " leaves the years 1970 to 9999");
        time.wallClock = to;
        return {};
    }
    double at = 0;
    if (w.size() != 2 || !ParseIsoDateTime(w[1].text, at))
        return Error("clock takes YYYY-MM-DDTHH:MM:SS or advance SECONDS");
    time.wallClock = at;
    return {};
}

ScriptRunner::Outcome ScriptRunner::Call(const Words& w) {
    if (w.size() < 3) return Error("call takes REF METHOD [ARGS…]");
    Value result;
    return CallMethod(w, 1, w.size(), result);
}

ScriptRunner::Outcome ScriptRunner::CallMethod(const Words& w, std::size_t first, std::size_t end,
                                               Value& result) {
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[first].text, t, error)) return Error(error);
    const std::string& method = w[first + 1].text;
    std::vector<Value> args;
    for (std::size_t k = first + 2; k < end; ++k) {
        const ScriptToken& a = w[k];
        if (!a.quoted && a.text.size() > 1 && a.text.front() == '@') {
            ScriptQuery::Target r;
            if (!_query.Resolve(a.text.substr(1), r, error))
                return Error("argument " + std::to_string(k - first - 1) + ": " + error);
            args.emplace_back(r.component != nullptr ? Ref<Object>(r.component) : Ref<Object>(r.object));
        } else if (!a.quoted && a.text == "none") {
            args.emplace_back();
        } else {
            args.push_back(ScriptQuery::ParseLiteral(a));
        }
    }
    Component* c = t.component;
    if (c == nullptr) {
        // The first component on the object that has the method, preferring one that takes these arguments.
        for (int pass = 0; pass < 2 && c == nullptr; ++pass) {
            for (const auto& each : t.object->Components()) {
                const int arity = pass == 0 ? static_cast<int>(args.size()) : -1;
                if (each->IsAlive() && each->GetType().FindMethod(method, arity) != nullptr) {
                    c = each.get();
                    break;
                }
            }
        }
        if (c == nullptr) return Error("no component on '" + t.object->Path() + "' has a method " + method);
    }
    if (!c->CallMethod(method, args, result, error)) return Error(error);
    return {};
}

ScriptRunner::Outcome ScriptRunner::Set(const Words& w) {
    if (w.size() < 3) return Error("set takes REF.field VALUE");
    std::string ref;
    std::vector<std::string> fields;
    ScriptQuery::SplitFields(w[1].text, ref, fields);
    if (fields.size() != 1) return Error("set takes REF.field: one field of a component");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(ref, t, error)) return Error(error);
    Component* c = t.component;
    const FieldInfo* field = nullptr;
    if (c != nullptr) {
        field = c->GetType().FindField(fields[0]);
    } else {
        for (const auto& each : t.object->Components()) {
            if (each->IsAlive() && (field = each->GetType().FindField(fields[0])) != nullptr) {
                c = each.get();
                break;
            }
        }
    }
    if (field == nullptr)
        return Error("no field '" + fields[0] + "' on " +
                     (t.component != nullptr ? t.component->GetType().name : "'" + t.object->Path() + "'"));
    nlohmann::json value;
    const std::string text = ScriptToken::Join(w, 2);
    if (w.size() == 3 && w[2].quoted) {
        value = w[2].text;
    } else {
        value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded()) {
            const Value literal = ScriptQuery::ParseLiteral(ScriptToken{text, false});
            if (const auto* v = std::get_if<Vector3>(&literal))
                value = nlohmann::json::array({v->x, v->y, v->z});
            else if (const auto* col = std::get_if<Color>(&literal))
                value = nlohmann::json::array({col->r, col->g, col->b, col->a});
            else
                value = text;
        }
    }
    ScriptFieldContext context(_query);
    if (!field->set(*c, value, context))
        return Error("set " + w[1].text + ": " +
                     (context.error.empty() ? "value not accepted" : context.error));
    return {};
}

ScriptRunner::Outcome ScriptRunner::Rng(const Words& w) {
    Random& random = _session.GetWorld().GetRandom();
    if (w.size() == 2 && w[1].text == "free") {
        random.Free();
        return {};
    }
    int n = 0;
    if (w.size() == 3 && w[1].text == "force" && ParseInt(w[2].text, n)) {
        random.Force(n);
        return {};
    }
    return Error("rng takes force N or free");
}

namespace {
// The component of type T that a REF names, or the one on the named object.
template <class T>
T* ComponentFor(const ScriptQuery::Target& t) {
    if (auto* c = dynamic_cast<T*>(t.component)) return c;
    if (t.component != nullptr) return nullptr;
    return t.object->GetComponent<T>();
}
}  // namespace

ScriptRunner::Outcome ScriptRunner::Press(const Words& w) {
    if (w.size() != 2) return Error("press takes one REF");
    // "{VALUE}" inside the reference is replaced by that value, so a script can press the button a
    // value names ("Grid/B{Puzzle:MemoryGame._numbersSelected.0}").
    std::string ref = w[1].text;
    std::string error;
    if (const auto open = ref.find('{'); open != std::string::npos) {
        const auto close = ref.find('}', open);
        if (close == std::string::npos) return Error("press: a '{' without its '}'");
        Words inner;
        if (!ScriptToken::Split(ref.substr(open + 1, close - open - 1), inner, error)) return Error(error);
        Value v;
        if (inner.empty() || !_query.Evaluate(inner, v, error))
            return Error(error.empty() ? "press: {} is empty" : error);
        ref = ref.substr(0, open) + ScriptQuery::Text(v) + ref.substr(close + 1);
    }
    ScriptQuery::Target t;
    if (!_query.Resolve(ref, t, error)) return Error(error);
    Button* button = ComponentFor<Button>(t);
    if (button == nullptr) return Error("no Button on '" + t.object->Path() + "'");
    return Give(input::Press{button->GameObject().Path()}, button, "press " + ref);
}

ScriptRunner::Outcome ScriptRunner::Give(const PlayerInput& input, Component* element,
                                         const std::string& shown) {
    const InputOutcome outcome = _input.ApplyTo(input, element);
    if (!outcome.Applied()) return Fail(shown + ": " + outcome.why);
    return {};
}

ScriptRunner::Outcome ScriptRunner::Pointer(const Words& w) {
    double x = 0;
    double y = 0;
    if (w.size() != 4 || (w[1].text != "down" && w[1].text != "up" && w[1].text != "at") ||
        !ParseNumber(w[2].text, x) || !ParseNumber(w[3].text, y))
        return Error("pointer takes down|up|at X Y (screen pixels from the top-left)");
    if (_session.GetWorld().GetService<PointerState>() == nullptr)
        return Error("pointer: no pointer in this session");
    const PointerPhase phase = w[1].text == "down" ? PointerPhase::Down
                               : w[1].text == "up" ? PointerPhase::Up
                                                   : PointerPhase::At;
    _input.Apply(input::Pointer{phase, Vector2(static_cast<float>(x), static_cast<float>(y))});
    // The game sees it in the frame that follows, as it would a real pointer.
    return StepFrame();
}

ScriptRunner::Outcome ScriptRunner::Type(const Words& w) {
    if (w.size() < 2) return Error("type takes REF TEXT…");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[1].text, t, error)) return Error(error);
    InputField* field = ComponentFor<InputField>(t);
    if (field == nullptr) return Error("no InputField on '" + t.object->Path() + "'");
    return Give(input::EnterText{field->GameObject().Path(), ScriptToken::Join(w, 2), true}, field,
                "type " + w[1].text);
}

ScriptRunner::Outcome ScriptRunner::Toggle(const Words& w) {
    bool on = false;
    if (w.size() != 3 || !ParseOnOff(w[2], on)) return Error("toggle takes REF on|off");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[1].text, t, error)) return Error(error);
    lh::Toggle* toggle = ComponentFor<lh::Toggle>(t);
    if (toggle == nullptr) return Error("no Toggle on '" + t.object->Path() + "'");
    return Give(input::SetToggle{toggle->GameObject().Path(), on}, toggle, "toggle " + w[1].text);
}

ScriptRunner::Outcome ScriptRunner::Slide(const Words& w) {
    double value = 0;
    if (w.size() != 3 || !ParseNumber(w[2].text, value)) return Error("slide takes REF VALUE");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[1].text, t, error)) return Error(error);
    Slider* slider = ComponentFor<Slider>(t);
    if (slider == nullptr) return Error("no Slider on '" + t.object->Path() + "'");
    return Give(input::Slide{slider->GameObject().Path(), static_cast<float>(value)}, slider,
                "slide " + w[1].text);
}

ScriptRunner::Outcome ScriptRunner::Teleport(const Words& w) {
    if (w.size() != 2) return Error("teleport takes one REF");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[1].text, t, error)) return Error(error);
    SceneObject* player = _session.GetWorld().FindWithTag("Player");
    if (player == nullptr) return Error("teleport: no active object is tagged Player");
    const Vector3 to = t.object->Position();
    if (auto* controller = player->GetComponent<ThirdPersonController>()) {
        controller->Teleport(to);
        return {};
    }
    player->SetPosition(to);
    return {};
}

ScriptRunner::Outcome ScriptRunner::Walk(const Words& w) {
    if (w.size() != 2) return Error("walk takes one REF");
    ScriptQuery::Target t;
    std::string error;
    if (!_query.Resolve(w[1].text, t, error)) return Error(error);
    SceneObject* player = _session.GetWorld().FindWithTag("Player");
    if (player == nullptr) return Error("walk: no active object is tagged Player");
    auto* controller = player->GetComponent<ThirdPersonController>();
    if (controller == nullptr) return Error("walk: the player has no ThirdPersonController");
    if (!_input.Apply(input::WalkTo{t.object->Position()}).Applied())
        return Fail("walk " + w[1].text + ": no path there");
    Ref<ThirdPersonController> keep(controller);
    Outcome o = Advance(kWalkLimit, [&] { return !keep || keep->HasArrived(); });
    if (o.status != RunStatus::Ok) return o;
    if (!keep) return Fail("walk " + w[1].text + ": the player is gone");
    if (!keep->HasArrived()) return Fail("walk " + w[1].text + ": not there after 60 s");
    return {};
}

ScriptRunner::Outcome ScriptRunner::Input(const Words& w) {
    if (w.size() != 3) return Error("input takes attack|spray|sprint|drop on|off|tap");
    ControllerInput which{};
    const std::string& name = w[1].text;
    if (name == "attack")
        which = ControllerInput::Attack;
    else if (name == "spray")
        which = ControllerInput::Spray;
    else if (name == "sprint")
        which = ControllerInput::Sprint;
    else if (name == "drop")
        which = ControllerInput::Drop;
    else
        return Error("input: '" + name + "' is not attack, spray, sprint or drop");
    const std::string& how = w[2].text;
    if (how != "on" && how != "off" && how != "tap") return Error("input " + name + " takes on, off or tap");
    SceneObject* player = _session.GetWorld().FindWithTag("Player");
    if (player == nullptr) return Error("input: no active object is tagged Player");
    auto* controller = player->GetComponent<ThirdPersonController>();
    if (controller == nullptr) return Error("input: the player has no ThirdPersonController");
    const ControllerPress press = how == "tap"  ? ControllerPress::Tap
                                  : how == "on" ? ControllerPress::On
                                                : ControllerPress::Off;
    _input.Apply(input::Controller{which, press});
    return {};
}

ScriptRunner::Outcome ScriptRunner::Focus(const Words& w) {
    if (w.size() != 2 || (w[1].text != "lost" && w[1].text != "regained"))
        return Error("focus takes lost or regained");
    auto* devices = _session.GetWorld().GetService<Devices>();
    if (devices == nullptr) return Error("focus: not available in this build (no Devices service)");
    devices->SetApplicationFocus(_session.GetWorld(), w[1].text == "regained");
    if (_recorder != nullptr)
        _recorder->Add(_session.GetWorld().GetTime().frameCount,
                       DeviceEvent{DeviceEvent::Kind::Focus, w[1].text == "regained"});
    return {};
}

ScriptRunner::Outcome ScriptRunner::Network(const Words& w) {
    if (w.size() != 2 || (w[1].text != "online" && w[1].text != "offline"))
        return Error("network takes online or offline");
    auto* devices = _session.GetWorld().GetService<Devices>();
    if (devices == nullptr) return Error("network: not available in this build (no Devices service)");
    devices->SetInternetReachable(w[1].text == "online");
    if (_recorder != nullptr)
        _recorder->Add(_session.GetWorld().GetTime().frameCount,
                       DeviceEvent{DeviceEvent::Kind::Network, w[1].text == "online"});
    return {};
}

ScriptRunner::Outcome ScriptRunner::TimeScale(const Words& w) {
    double scale = 0;
    if (w.size() != 2 || !ParseNumber(w[1].text, scale) || scale < 0.0 || scale > kMaxTimeScale)
        return Error("timescale takes a number from 0 to " + ToText(kMaxTimeScale));
    _session.GetWorld().GetTime().timeScale = static_cast<float>(scale);
    return {};
}

ScriptRunner::Outcome ScriptRunner::FailShow(const Words& w, bool on) {
    // The game's ad manager names the units of each tier; a tier fails for interstitials and videos alike.
    static constexpr std::pair<const char*, std::array<const char*, 2>> kTierUnits[] = {
        {"-1", {"Admob_interIdHigh", "Admob_rewardIdHigh"}},
        {"0", {"Admob_interIdMed", "Admob_rewardIdMed"}},
        {"1", {"Admob_interId", "Admob_rewardId"}},
    };
    const std::string& tier = w[3].text;
    const auto* units = std::find_if(std::begin(kTierUnits), std::end(kTierUnits),
                                     [&](const auto& row) { return tier == row.first; });
    if (units == std::end(kTierUnits))
        return Error("ads fail show takes a tier: -1 (high), 0 (medium) or 1 (low)");
    const TypeInfo* manager = _session.Registry().Find("AdsManger");
    Component* ads = manager != nullptr ? _session.GetWorld().FindObjectOfType(*manager, true) : nullptr;
    if (ads == nullptr) return Error("ads fail show " + tier + ": no ad manager in the loaded scenes");
    AdSimulationSettings& simulation = AdNetwork::Of(_session.GetWorld()).Simulation();
    for (const char* fieldName : units->second) {
        const FieldInfo* field = manager->FindField(fieldName);
        if (field == nullptr) return Error("ads fail show: the ad manager has no " + std::string(fieldName));
        simulation.Unit(ToText(field->get(*ads))).failShow = on;
    }
    return {};
}

ScriptRunner::Outcome ScriptRunner::Ads(const Words& w) {
    auto* settings = _session.GetWorld().GetService<AdNetworkSettings>();
    if (settings == nullptr) return Error("ads: no ad network in this session");
    double p = 0;
    bool on = false;
    if (w.size() == 5 && w[1].text == "fail" && w[2].text == "show" && ParseOnOff(w[4], on))
        return FailShow(w, on);
    if (w.size() == 3 && w[1].text == "consent") {
        ConsentInformation& consent = ConsentInformation::Of(_session.GetWorld());
        if (w[2].text == "allowed") return consent.answer = ConsentAnswer::Allowed, Outcome{};
        if (w[2].text == "notyet") return consent.answer = ConsentAnswer::NotYet, Outcome{};
        if (w[2].text == "error") return consent.answer = ConsentAnswer::Error, Outcome{};
    }
    if (w.size() == 3 && w[1].text == "init" && (w[2].text == "ok" || w[2].text == "fail")) {
        AdNetwork::Of(_session.GetWorld()).Simulation().failInitialize = w[2].text == "fail";
        return {};
    }
    if (w.size() == 3 && w[1].text == "fill") {
        if (!ParseNumber(w[2].text, p) || p < 0.0 || p > 1.0)
            return Error("ads fill takes a share from 0 to 1");
        settings->fillRate = static_cast<float>(p);
        return {};
    }
    if (w.size() == 4 && w[1].text == "fail" && ParseOnOff(w[3], on)) {
        if (w[2].text == "load") return settings->failLoad = on, Outcome{};
        if (w[2].text == "show") return settings->failShow = on, Outcome{};
    }
    if (w.size() == 3 && w[1].text == "earn" && ParseOnOff(w[2], on)) {
        settings->earnReward = on;
        return {};
    }
    return Error(
        "ads takes fill P, fail load|show on|off, fail show TIER on|off, earn on|off, "
        "consent allowed|notyet|error, or init ok|fail");
}

}  // namespace lh
