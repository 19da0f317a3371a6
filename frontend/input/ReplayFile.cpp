// Writing and reading recordings: the header, the event lines and their strict checks.
#include "frontend/input/ReplayFile.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <istream>
#include <string_view>

#include "frontend/input/Overloaded.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/Session.h"

namespace lh {
namespace {

// Turns a session's inputs and device events into a line-based text recording and back.
// ReplayRecorder writes a header with the starting state, then one line per event, then an end
// line; Replay::Read takes the same lines in that order and stops at the first one it can't
// accept, naming its line number. Both directions share the name tables and the quoting rules, so
// ReplayEventText and ParseEvent have to be changed together. On the recorder, Start must come
// before Add, since events added earlier are dropped, and Finish writes the end line without which
// Read rejects the recording.
constexpr std::string_view kMagic = "lanhouse-replay";

// A name table for an enum, in the order of its values.
template <class E, std::size_t N>
struct Names {
    std::array<const char*, N> names;
    // Uses the enum value as an index with no range check, so the value must be one the table
    // covers.
    const char* Of(E value) const { return names[static_cast<std::size_t>(value)]; }
    // The match is exact, case included. The position found becomes the enum value, so "drop" at
    // index 2 of kActions reads back as SharedButton::Drop.
    std::optional<E> Find(std::string_view text) const {
        for (std::size_t k = 0; k < N; ++k) {
            if (text == names[k]) return static_cast<E>(k);
        }
        return std::nullopt;
    }
};

// Each table must keep the order of its enum's values, starting from 0; adding or moving a value
// in the enum alone would write wrong names. The words themselves are part of the format: renaming
// one makes recordings that use the old word unreadable.
constexpr Names<SharedButton, 4> kActions{{"action", "door", "drop", "pause"}};
constexpr Names<HeldAction, 2> kHeld{{"sprint", "attack"}};
constexpr Names<ControllerInput, 4> kControllerInputs{{"attack", "spray", "sprint", "drop"}};
constexpr Names<ControllerPress, 3> kPresses{{"on", "off", "tap"}};
constexpr Names<PointerPhase, 3> kPhases{{"at", "down", "up"}};
constexpr Names<PointerEventKind, 6> kPointerKinds{{"drag", "end-drag", "enter", "exit", "down", "up"}};
constexpr Names<PrefType, 3> kPrefTypes{{"int", "float", "string"}};

// Makes any text fit on one line as one word. Line breaks have to be escaped because Read works
// line by line, and quotes and backslashes because Split gives them a meaning. An escape added
// here needs its counterpart in Split.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same number.
std::string Number(float v) {
    // Formatting as a float matters: 0.1f gives "0.1", while the same value widened to a double
    // would give a long tail of digits.
    return fmt::format("{}", v);
}

// One line cut into words; a quoted word keeps its spaces and has its escapes undone.
bool Split(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // The caller's vector is reused from line to line, so the words of the last line must go
    // first. An empty line, or one of spaces only, succeeds with no words.
    words.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start; further in, as in ab"c, it is an
        // ordinary character. Only spaces separate words, so a tab stays part of one.
        if (line[at] != '"') {
            while (at < line.size() && line[at] != ' ') word += line[at++];
            words.push_back(std::move(word));
            continue;
        }
        ++at;
        bool closed = false;
        while (at < line.size()) {
            const char c = line[at++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word += c;
                continue;
            }
            // A backslash as the last character has nothing to escape. Leaving the loop with
            // `closed` still false reports it as an unclosed text.
            if (at == line.size()) break;
            const char e = line[at++];
            switch (e) {
                case '"':
                case '\\':
                    word += e;
                    break;
                case 'n':
                    word += '\n';
                    break;
                case 't':
                    word += '\t';
                    break;
                case 'r':
                    word += '\r';
                    break;
                // An unknown escape is an error rather than being kept as it stands, so a damaged
                // line can't quietly turn into other text.
                default:
                    error = std::string("unknown escape \\") + e;
                    return false;
            }
        }
        if (!closed) {
            error = "a quoted text is not closed";
            return false;
        }
        // After the closing quote there must be a space or the end of the line: "a"b is rejected
        // instead of being read as two words or one.
        if (at < line.size() && line[at] != ' ') {
            error = "a quoted text runs into the next word";
            return false;
        }
        // An empty quoted word is kept, so typing an empty text still fills its place: type "a b"
        // keep "" gives four words, the last one empty.
        words.push_back(std::move(word));
    }
    return true;
}

// Succeeds only when the whole text is the number: "12x" stops at the x and fails, as does "1.5"
// read into an integer. Empty text and values out of range fail too. std::from_chars ignores the
// locale, so the decimal point is a dot on any machine.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Reads the words of one event (after its frame) into `what`; false with `error`.
bool ParseEvent(const std::vector<std::string>& w, std::variant<PlayerInput, DeviceEvent>& what,
                std::string& error) {
    const std::string& kind = w[1];
    // The caller must pass at least two words, the frame and the kind, or this unsigned
    // subtraction would wrap around. For "120 move 1 0" there are four words, so n is 2 and the
    // arguments sit at indexes 2 and 3.
    const std::size_t n = w.size() - 2;  // words after the kind
    // These four helpers return false with `error` already set, so a branch can chain them with ||
    // and return at the first failure. The index they take counts from the frame, so the first
    // argument is 2.
    const auto want = [&](std::size_t count) {
        if (n == count) return true;
        error = fmt::format("`{}` takes {} word{}, not {}", kind, count, count == 1 ? "" : "s", n);
        return false;
    };
    const auto number = [&](std::size_t index, float& v) {
        if (ParseNumber(w[index], v)) return true;
        error = "not a number: " + w[index];
        return false;
    };
    // Works for any of the name tables; the type of `v` has to be the enum of the table passed in.
    const auto name = [&](const auto& table, std::size_t index, auto& v) {
        if (auto found = table.Find(w[index])) {
            v = *found;
            return true;
        }
        error = fmt::format("`{}` does not know `{}`", kind, w[index]);
        return false;
    };
    const auto onOff = [&](std::size_t index, bool& v) {
        if (w[index] == "on" || w[index] == "off") {
            v = w[index] == "on";
            return true;
        }
        error = "expected on or off, not " + w[index];
        return false;
    };
    if (kind == "move") {
        input::Move in;
        if (!want(2) || !number(2, in.worldXZ.x) || !number(3, in.worldXZ.y)) return false;
        what = PlayerInput(in);
    } else if (kind == "trigger") {
        input::Trigger in{};
        if (!want(1) || !name(kActions, 2, in.action)) return false;
        what = PlayerInput(in);
    } else if (kind == "hold") {
        input::Hold in{};
        if (!want(2) || !name(kHeld, 2, in.action) || !onOff(3, in.held)) return false;
        what = PlayerInput(in);
    } else if (kind == "input") {
        input::Controller in{};
        if (!want(2) || !name(kControllerInputs, 2, in.input) || !name(kPresses, 3, in.how)) return false;
        what = PlayerInput(in);
    } else if (kind == "walk") {
        input::WalkTo in;
        if (!want(3) || !number(2, in.target.x) || !number(3, in.target.y) || !number(4, in.target.z))
            return false;
        what = PlayerInput(in);
    } else if (kind == "press") {
        if (!want(1)) return false;
        what = PlayerInput(input::Press{w[2]});
    } else if (kind == "toggle") {
        input::SetToggle in{w[2], false};
        if (!want(2) || !onOff(3, in.on)) return false;
        what = PlayerInput(in);
    } else if (kind == "slide") {
        input::Slide in{w[2], 0.0f};
        if (!want(2) || !number(3, in.value)) return false;
        what = PlayerInput(in);
    } else if (kind == "type") {
        // The text comes last, after submit or keep, matching the order ReplayEventText writes.
        // The count is checked first because w[3] and w[4] are read directly below.
        if (!want(3)) return false;
        if (w[3] != "submit" && w[3] != "keep") {
            error = "expected submit or keep, not " + w[3];
            return false;
        }
        what = PlayerInput(input::EnterText{w[2], w[4], w[3] == "submit"});
    } else if (kind == "pointer") {
        input::Pointer in;
        if (!want(3) || !name(kPhases, 2, in.phase) || !number(3, in.at.x) || !number(4, in.at.y))
            return false;
        what = PlayerInput(in);
    } else if (kind == "element") {
        input::ElementPointer in;
        if (!want(4)) return false;
        in.path = w[2];
        if (!name(kPointerKinds, 3, in.kind) || !number(4, in.at.x) || !number(5, in.at.y)) return false;
        what = PlayerInput(in);
    } else if (kind == "network" || kind == "focus") {
        // Both device kinds have one word with two allowed values, so they share a branch; the
        // pair of words is chosen by the kind, and the first of the pair means `on`.
        DeviceEvent event;
        event.kind = kind == "network" ? DeviceEvent::Kind::Network : DeviceEvent::Kind::Focus;
        if (!want(1)) return false;
        const std::string_view yes = kind == "network" ? "online" : "regained";
        const std::string_view no = kind == "network" ? "offline" : "lost";
        if (w[2] != yes && w[2] != no) {
            error = fmt::format("expected {} or {}, not {}", yes, no, w[2]);
            return false;
        }
        event.on = w[2] == yes;
        what = event;
    } else if (kind == "ad-closed") {
        if (!want(0)) return false;
        // The closing of an ad has no on or off, so its flag is simply set to true, and the writer
        // leaves it out.
        what = DeviceEvent{DeviceEvent::Kind::AdClosed, true};
    } else {
        error = "unknown event `" + kind + "`";
        return false;
    }
    return true;
}

}  // namespace

// Gives the event without its frame number, which the recorder puts in front. Paths and typed text
// are quoted and numbers go through Number, so that Split and ParseEvent get the same values back.
std::string ReplayEventText(const std::variant<PlayerInput, DeviceEvent>& what) {
    if (const auto* device = std::get_if<DeviceEvent>(&what)) {
        switch (device->kind) {
            case DeviceEvent::Kind::Network:
                return device->on ? "network online" : "network offline";
            case DeviceEvent::Kind::Focus:
                return device->on ? "focus regained" : "focus lost";
            case DeviceEvent::Kind::AdClosed:
                return "ad-closed";
        }
    }
    // The device kinds have returned above, so what is left is a PlayerInput; std::get below would
    // throw on anything else.
    return std::visit(
        Overloaded{
            [](const input::Move& in) { return "move " + Number(in.worldXZ.x) + " " + Number(in.worldXZ.y); },
            [](const input::Trigger& in) { return std::string("trigger ") + kActions.Of(in.action); },
            [](const input::Hold& in) {
                return std::string("hold ") + kHeld.Of(in.action) + (in.held ? " on" : " off");
            },
            [](const input::Controller& in) {
                return std::string("input ") + kControllerInputs.Of(in.input) + " " + kPresses.Of(in.how);
            },
            [](const input::WalkTo& in) {
                return "walk " + Number(in.target.x) + " " + Number(in.target.y) + " " + Number(in.target.z);
            },
            [](const input::Press& in) { return "press " + Quote(in.path); },
            [](const input::SetToggle& in) { return "toggle " + Quote(in.path) + (in.on ? " on" : " off"); },
            [](const input::Slide& in) { return "slide " + Quote(in.path) + " " + Number(in.value); },
            [](const input::EnterText& in) {
                // Typing "hi there" into HUD/Name with submit gives: type "HUD/Name" submit "hi
                // there".
                return "type " + Quote(in.path) + (in.submit ? " submit " : " keep ") + Quote(in.text);
            },
            [](const input::Pointer& in) {
                return std::string("pointer ") + kPhases.Of(in.phase) + " " + Number(in.at.x) + " " +
                       Number(in.at.y);
            },
            [](const input::ElementPointer& in) {
                return "element " + Quote(in.path) + " " + kPointerKinds.Of(in.kind) + " " + Number(in.at.x) +
                       " " + Number(in.at.y);
            },
        },
        std::get<PlayerInput>(what));
}

// Goes through three stages: the first line with the format's name and version, header lines up to
// `start`, then events up to `end`. On failure the result is empty and `error` says why; a replay
// read halfway is never returned.
std::optional<Replay> Replay::Read(std::istream& in, std::string& error) {
    Replay replay;
    std::string line;
    std::vector<std::string> w;
    int number = 0;
    // The header's lines, each once, in any order before `start`.
    bool seenSeed = false;
    bool seenClock = false;
    bool seenScene = false;
    bool inEvents = false;
    bool ended = false;
    // Reads `number` by reference, so the message names the line being read at the time of the
    // failure.
    const auto fail = [&](const std::string& why) {
        error = fmt::format("line {}: {}", number, why);
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Lets a file with Windows line ends be read; otherwise the carriage return would stick to
        // the last word or follow a closing quote and fail the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        if (!Split(line, w, why)) return fail(why);
        // The first line is checked before blank lines are skipped, so a recording can't begin
        // with an empty line. Versions from 1 up to kVersion are accepted; a newer one gets its
        // own message, so that it isn't taken for a file of another kind.
        if (number == 1) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic || !ParseNumber(w[1], version) || version < 1)
                return fail(fmt::format("not a recording (it must begin with \"{} {}\")", kMagic, kVersion));
            if (version > kVersion)
                return fail(fmt::format("version {} is newer than this game reads ({})", version, kVersion));
            continue;
        }
        // Blank lines are passed over before the check for text after the end, so trailing empty
        // lines do no harm.
        if (w.empty()) continue;
        if (ended) return fail("text after the end line");
        const std::string& head = w[0];
        if (!inEvents) {
            // The word count and the seen flag are part of the condition, so a second seed line,
            // or one with an extra word, matches no branch and ends up as "not a header line".
            // Clock and scene work the same way.
            if (head == "seed" && w.size() == 2 && !seenSeed) {
                if (!ParseNumber(w[1], replay.seed)) return fail("not a seed: " + w[1]);
                seenSeed = true;
            } else if (head == "clock" && w.size() == 2 && !seenClock) {
                if (!ParseNumber(w[1], replay.wallClock) || replay.wallClock < 0.0)
                    return fail("not a wall-clock time: " + w[1]);
                seenClock = true;
            } else if (head == "network" && w.size() == 2 && (w[1] == "online" || w[1] == "offline")) {
                replay.online = w[1] == "online";
            } else if (head == "viewport" && w.size() == 3) {
                // Written as !(x > 0) rather than x <= 0 so that a NaN, which compares false with
                // everything, is rejected as well.
                if (!ParseNumber(w[1], replay.viewportWidth) || !ParseNumber(w[2], replay.viewportHeight) ||
                    !(replay.viewportWidth > 0.0f) || !(replay.viewportHeight > 0.0f))
                    return fail("not a viewport: " + w[1] + " " + w[2]);
            } else if (head == "scene" && w.size() == 2 && !seenScene) {
                replay.scene = w[1];
                seenScene = true;
            } else if (head == "pref" && w.size() == 4) {
                SaveStore::Entry entry;
                entry.key = w[1];
                const auto type = kPrefTypes.Find(w[2]);
                if (!type) return fail("not a pref type: " + w[2]);
                entry.type = *type;
                // The type decides which field of the entry gets the value. Any text will do for a
                // string, so that branch assigns it and yields true through the comma operator.
                const bool ok = entry.type == PrefType::Int     ? ParseNumber(w[3], entry.intValue)
                                : entry.type == PrefType::Float ? ParseNumber(w[3], entry.floatValue)
                                                                : (entry.stringValue = w[3], true);
                if (!ok) return fail("not a " + w[2] + ": " + w[3]);
                replay.prefs.push_back(std::move(entry));
            } else if (head == "start" && w.size() == 1) {
                // Only these three are required; the network state, the viewport and the prefs
                // keep what the Replay started with when their lines are absent.
                if (!seenSeed || !seenClock || !seenScene)
                    return fail("the start comes before the seed, clock and scene are all given");
                inEvents = true;
            } else {
                return fail("not a header line: " + line);
            }
            continue;
        }
        if (head == "end") {
            if (w.size() != 2 || !ParseNumber(w[1], replay.endFrame))
                return fail("not an end frame: " + line);
            // The end may fall on the same frame as the last event but not before it: with a last
            // event at 300, "end 300" is accepted and "end 299" is not.
            if (!replay.events.empty() && replay.endFrame < replay.events.back().frame)
                return fail("the end comes before the last event's frame");
            ended = true;
            continue;
        }
        ReplayEvent event;
        if (!ParseNumber(head, event.frame) || event.frame < 0) return fail("not a frame number: " + head);
        // Frames may repeat but not go back, since several inputs can come before one frame: 120,
        // 120, 125 is fine, 119 after 120 is an error. The events thus stay sorted in the order
        // they were applied.
        if (!replay.events.empty() && event.frame < replay.events.back().frame)
            return fail(
                fmt::format("frame {} comes after frame {}", event.frame, replay.events.back().frame));
        // ParseEvent reads w[1] at once and counts the words after it, so a line with only a frame
        // number has to be stopped here.
        if (w.size() < 2) return fail("an event without its kind");
        if (!ParseEvent(w, event.what, why)) return fail(why);
        replay.events.push_back(std::move(event));
    }
    // The loop also ends when reading fails, not only at the end of the file. Testing this first
    // keeps a read error from being reported as a recording cut short.
    if (in.bad()) return fail("could not read on");
    if (number == 0) {
        error = "empty file, not a recording";
        return std::nullopt;
    }
    if (!ended) {
        ++number;
        return fail(inEvents ? "cut short: no end line" : "cut short: no start line");
    }
    return replay;
}

// The caller owns the recorder returned, or gets null with `error` set. Nothing is written yet:
// the header waits for Start.
std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(file));
    // An existing file of that name is emptied as soon as it is opened, before any recording has
    // begun.
    recorder->_out.open(file, std::ios::out | std::ios::trunc);
    if (!recorder->_out) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return recorder;
}

void ReplayRecorder::Line(const std::string& text) {
    _out << text << '\n';
    // Flushing after each line hands what was recorded so far to the system, so if the game
    // crashes the file still shows the events that led there, though Read will call it cut short.
    _out.flush();
}

// Must run before the first frame to be replayed, as it writes down the state the replay starts
// from. It also changes the session, which is seeded anew here.
void ReplayRecorder::Start(Session& session, const std::string& scene, float viewportWidth,
                           float viewportHeight) {
    World& world = session.GetWorld();
    // A session never seeded keeps the generator's own default, which no seed reproduces: seeding it
    // with the value it reports makes the start the same in the replay, before anything has drawn.
    session.SetSeed(session.SeedValue());
    Line(fmt::format("{} {}", kMagic, Replay::kVersion));
    Line(fmt::format("seed {}", session.SeedValue()));
    Line(fmt::format("clock {}", world.GetTime().wallClock));
    // A world without the Devices service is recorded as online.
    const auto* devices = world.GetService<Devices>();
    Line(std::string("network ") +
         (devices == nullptr || devices->IsInternetReachable() ? "online" : "offline"));
    Line("viewport " + Number(viewportWidth) + " " + Number(viewportHeight));
    Line("scene " + Quote(scene));
    // The saved prefs are copied in as they are at the start, so a replay can begin from the same
    // saves. Keys and string values are quoted because they may hold spaces or line breaks.
    for (const SaveStore::Entry& entry : session.Store().Entries()) {
        std::string value;
        switch (entry.type) {
            case PrefType::Int:
                value = std::to_string(entry.intValue);
                break;
            case PrefType::Float:
                value = Number(entry.floatValue);
                break;
            case PrefType::String:
                value = Quote(entry.stringValue);
                break;
        }
        Line("pref " + Quote(entry.key) + " " + kPrefTypes.Of(entry.type) + " " + value);
    }
    Line("start");
    // Set only once the header is complete, so an event can't land among the header lines, where
    // Read would reject it.
    _started = true;
}

// The frame must not be lower than that of the event added before, whether input or device event;
// it isn't checked here, but Read refuses such a file.
void ReplayRecorder::Add(std::int64_t frame, const PlayerInput& input) {
    if (_started) Line(std::to_string(frame) + " " + ReplayEventText(input));
}

void ReplayRecorder::Add(std::int64_t frame, const DeviceEvent& event) {
    if (_started) Line(std::to_string(frame) + " " + ReplayEventText(event));
}

// Call it once, after the last Add, since it closes the file. `lastFrame` must not be lower than
// the last event's frame, or the recording can't be read back.
bool ReplayRecorder::Finish(std::int64_t lastFrame, std::string& error) {
    Line(fmt::format("end {}", lastFrame));
    _out.close();
    // Stream errors stay set once raised, so this one check after closing also catches a write
    // that failed earlier, such as on a full disk; Line itself reports nothing.
    if (_out.fail()) {
        error = "cannot write the recording " + _file.string();
        return false;
    }
    return true;
}

}  // namespace lh
