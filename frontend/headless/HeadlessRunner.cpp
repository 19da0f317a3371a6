// The headless loop: start-up, the timed run with its summaries, and scripts.
#include "frontend/headless/HeadlessRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "frontend/headless/EconomyReport.h"
#include "frontend/headless/ReplayPlayer.h"
#include "frontend/headless/ScriptRunner.h"
#include "frontend/input/Autoplay.h"
#include "frontend/input/InputLayer.h"
#include "frontend/input/MenuPilot.h"
#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/PointerState.h"

namespace lh {

int HeadlessRunner::Run(std::ostream& out, std::ostream& err) {
    if (!_options.replay.empty()) return ReplayPlayer::Run(_options, out, err);
    SessionOptions options = _options.session;
    options.registerGameTypes = RegisterGameTypes;
    std::string error;
    std::unique_ptr<EconomyReport> report;
    if (!_options.reportDir.empty()) {
        report = EconomyReport::Open(_options.reportDir, error);
        if (!report) {
            err << "lanhouse: " << error << std::endl;
            return static_cast<int>(RunStatus::ScriptError);
        }
    }
    std::unique_ptr<ReplayRecorder> recorder;
    if (!_options.record.empty()) {
        recorder = ReplayRecorder::Open(_options.record, error);
        if (!recorder) {
            err << "lanhouse: " << error << std::endl;
            return static_cast<int>(RunStatus::ScriptError);
        }
    }
    std::unique_ptr<Session> session = Session::Open(std::move(options), error);
    if (!session) {
        err << "lanhouse: " << error << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    _report = report.get();
    _recorder = recorder.get();
    if (_report != nullptr) _report->Begin(*session);
    int status = _options.script.empty() ? RunFor(*session, out, err) : RunScript(*session, out, err);
    _report = nullptr;
    _recorder = nullptr;
    if (report && !report->Finish(*session, error)) {
        err << "lanhouse: " << error << std::endl;
        if (status == static_cast<int>(RunStatus::Ok)) status = static_cast<int>(RunStatus::ScriptError);
    }
    if (recorder && status == static_cast<int>(RunStatus::Ok)) {
        // The end as the replay will reach it, before the quit hooks save anything more.
        if (!recorder->Finish(session->GetWorld().GetTime().frameCount, error)) {
            err << "lanhouse: " << error << std::endl;
            status = static_cast<int>(RunStatus::ScriptError);
        } else {
            out << "state hash: " << HashState(*session).Text() << std::endl;
        }
    }
    // A run that failed ends without the quit hooks, so a broken scene or script saves nothing more.
    if (status == static_cast<int>(RunStatus::Ok)) session->GetWorld().SendApplicationQuit();
    session->Store().Checkpoint();
    // A log asked for and lost is a failed run, not a quiet one.
    if (const std::string& why = session->GetLog().FileError(); !why.empty()) {
        err << "lanhouse: cannot write the log file " << _options.session.logFile.string() << ": " << why
            << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    return status;
}

std::string HeadlessRunner::Summary(Session& session) {
    World& world = session.GetWorld();
    const Time& time = world.GetTime();
    const auto seconds = static_cast<long long>(std::floor(time.time + 1e-6));
    std::string line =
        fmt::format("[{:02}:{:02}:{:02}] frame {}  scene {}  objects {}", seconds / 3600, (seconds / 60) % 60,
                    seconds % 60, time.frameCount, session.Scenes().ActiveSceneName(), world.ObjectCount());
    // Game figures, read by name so the runner needs no game headers.
    const TypeRegistry& registry = session.Registry();
    if (const TypeInfo* cash = registry.Find("CashManager")) {
        const FieldInfo* field = cash->FindField("_currentCash");
        if (Component* ledger = world.FindObjectOfType(*cash, true); ledger != nullptr && field != nullptr)
            line += "  cash " + ToText(field->get(*ledger));
    }
    if (const TypeInfo* customer = registry.Find("AIController"))
        line += "  customers " + std::to_string(world.CountLive(*customer));
    return line;
}

int HeadlessRunner::RunFor(Session& session, std::ostream& out, std::ostream& err) {
    const std::string first =
        _options.scene.empty() ? session.Scenes().BuildList().front().name : _options.scene;
    World& world = session.GetWorld();
    InputLayer inputs(session);
    if (_recorder != nullptr) {
        const auto* pointer = world.GetService<PointerState>();
        const Vector2 screen = pointer != nullptr ? pointer->Viewport() : Vector2(1280.0f, 720.0f);
        _recorder->Start(session, first, screen.x, screen.y);
        ReplayRecorder* recorder = _recorder;
        inputs.SetObserver(
            [recorder](std::int64_t frame, const PlayerInput& input) { recorder->Add(frame, input); });
    }
    const SceneLoadResult loaded = session.Reach(first);
    if (!loaded.Ok()) {
        err << "load error: " << loaded.error->Text() << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    const Time& time = world.GetTime();
    const double start = time.time;
    double elapsed = 0.0;
    long long minutesShown = 0;
    const double slack = 0.5 * Session::kFixedStep;
    // Started at the splash, the run goes through the menu into the game as a player would.
    MenuPilot pilot;
    const bool pilotMenu = _options.scene.empty();
    std::unique_ptr<Autoplay> bot;
    if (_options.autoplay) bot = std::make_unique<Autoplay>(session, inputs, session.SeedValue());
    while (elapsed + slack < _options.seconds) {
        // The bot plays once the title menu is behind it, and, as on the desktop, not while an ad covers
        // the game.
        if (bot && (!pilotMenu || pilot.Done()) && !MenuPilot::AdCovers(world)) bot->Tick();
        session.Step();
        if (_report != nullptr) _report->AfterStep(session);
        if (pilotMenu && !pilot.Done()) pilot.Step(world, inputs);
        if (auto error = session.Scenes().TakeLoadError()) {
            err << "load error: " << error->Text() << std::endl;
            return static_cast<int>(RunStatus::ScriptError);
        }
        elapsed += time.deltaTime > 0.0f ? time.deltaTime : time.unscaledDeltaTime;
        const auto minutes = static_cast<long long>(std::floor((time.time - start + 1e-6) / 60.0));
        if (minutes > minutesShown) {
            minutesShown = minutes;
            out << Summary(session) << "\n";
        }
    }
    // A run that ends between minutes still says where it got to.
    if (std::fmod(_options.seconds, 60.0) > 1e-6 || minutesShown == 0) out << Summary(session) << "\n";
    out.flush();
    return static_cast<int>(RunStatus::Ok);
}

int HeadlessRunner::RunScript(Session& session, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(session, out, err);
    runner.SetReport(_report);
    runner.SetRecorder(_recorder);
    if (_options.script == "-") return static_cast<int>(runner.Run(std::cin));
    std::error_code ec;
    if (std::filesystem::is_directory(_options.script, ec)) {
        err << "script error: " << _options.script << " is a folder, not a script" << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    std::ifstream file(_options.script);
    if (!file) {
        err << "script error: cannot read " << _options.script << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    const RunStatus status = runner.Run(file);
    // A read that broke off is not the end of the script.
    if (file.bad()) {
        err << "script error: line " << runner.Line() << ": could not read on in " << _options.script
            << std::endl;
        return static_cast<int>(RunStatus::ScriptError);
    }
    return static_cast<int>(status);
}

}  // namespace lh
