// Entry point: reads the command line and hands over to a front end: the desktop window, or the
// headless runner with --headless (and whenever this build or this machine has no window to give).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/ScriptRunner.h"
#include "platform/scene/Session.h"
#ifdef LANHOUSE_HAS_DESKTOP
#include "frontend/desktop/DesktopApp.h"
#endif

#ifndef LANHOUSE_VERSION
#define LANHOUSE_VERSION "0.0.0"
#endif
#ifndef LANHOUSE_SOURCE_CONTENT
#define LANHOUSE_SOURCE_CONTENT ""
#endif

namespace {

// Builds with the desktop front end open a window unless told --headless; --has-desktop tells scripts
// (scripts/play) which kind of build this is.
#ifdef LANHOUSE_HAS_DESKTOP
constexpr bool kHasDesktop = true;
#else
constexpr bool kHasDesktop = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    lh::RunOptions options;  // made first: it notes when the process started
    CLI::App app{"Lanhouse: run your own internet cafe.", "lanhouse"};
    app.set_version_flag("--version", "lanhouse " LANHOUSE_VERSION);

    bool headless = false;
    bool hasDesktop = false;
    std::string contentRoot;
    std::string seedText;
    bool scriptHelp = false;
    app.add_flag("--headless", headless,
                 "Run without a window: fixed 1/60 s steps, null audio, simulated devices");
    app.add_flag("--has-desktop", hasDesktop, "Exit 0 when this build has the desktop window, else 1");
    app.add_option("--save", options.session.savePath,
                   "Save file (default: $XDG_DATA_HOME/lanhouse/save.db)");
    auto* seedOption = app.add_option("--seed", seedText, "Seed of the game's random generator (0 or more)");
    app.add_option("--script", options.script,
                   "Scenario script to run (- for standard input); --script-help lists its commands");
    app.add_flag("--script-help", scriptHelp, "List the commands of scenario scripts and exit");
    app.add_option("--scene", options.scene,
                   "Scene to start in, by name or file (default: build position 0)");
    app.add_option("--seconds", options.seconds, "Game seconds to run without a script")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--log-file", options.session.logFile, "Append the log to this file");
    app.add_option("--content", contentRoot, "Content folder (default: ./content, else the source tree's)");
    app.add_flag("--verbose", options.session.echoLog, "Copy ordinary log lines to standard error");
    app.add_option(
        "--report", options.reportDir,
        "Headless: write an economy report (CSV per game minute, SVG plots, summary) to this folder");
    app.add_flag(
        "--autoplay", options.autoplay,
        "A bot plays through the player's own controls (in the window, F8 or a press of the pad's right "
        "stick hands control back and takes it again)");
    app.add_option(
        "--record", options.record,
        "Record the run (seed, wall clock, starting save, every input with its frame) to this file");
    app.add_option(
        "--replay", options.replay,
        "Play a recording back headless and print the hashes of the save and the world at its end");
#ifdef LANHOUSE_HAS_DESKTOP
    app.add_flag("--fullscreen", options.fullscreen, "Start the window fullscreen (F11 toggles)");
    app.add_option("--width", options.width, "The window's width at start, in points")
        ->check(CLI::Range(320, 7680))
        ->capture_default_str();
    app.add_option("--height", options.height, "The window's height at start, in points")
        ->check(CLI::Range(240, 4320))
        ->capture_default_str();
    app.add_option("--screenshot", options.screenshot,
                   "Render --frames frames, save them as this PNG and exit");
    app.add_option("--frames", options.frames, "Frames to render before the screenshot")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--benchmark-frames", options.benchmarkFrames,
                   "Render this many frames uncapped, print the average frame rate and exit")
        ->check(CLI::PositiveNumber);
#endif
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are successes; every mistake on the command line exits 2, like a script error.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (hasDesktop) return kHasDesktop ? 0 : 1;
    if (scriptHelp) {
        std::cout << lh::ScriptRunner::Help();
        return 0;
    }
    // CLI11 would take "-1" and numbers past 64 bits for an unsigned seed, and NaN for seconds.
    std::uint64_t seed = 0;
    if (*seedOption) {
        const char* end = seedText.data() + seedText.size();
        const auto [ptr, ec] = std::from_chars(seedText.data(), end, seed);
        if (seedText.empty() || seedText.front() == '-' || ec != std::errc() || ptr != end) {
            std::cerr << "lanhouse: --seed takes a whole number from 0 to 18446744073709551615, not '"
                      << seedText << "'\n";
            return 2;
        }
    }
    if (!std::isfinite(options.seconds)) {
        std::cerr << "lanhouse: --seconds takes a number of seconds, 0 or more\n";
        return 2;
    }
    if (!options.script.empty() && !options.scene.empty()) {
        std::cerr << "lanhouse: --scene and --script don't go together (a script loads its own scenes)\n";
        return 2;
    }
    if (!options.reportDir.empty() && kHasDesktop && !headless && options.script.empty()) {
        std::cerr << "lanhouse: --report is for headless runs (add --headless)\n";
        return 2;
    }
    if (options.autoplay && !options.script.empty()) {
        std::cerr << "lanhouse: --autoplay and --script don't go together (each drives the game)\n";
        return 2;
    }
    if (!options.replay.empty()) {
        // A recording brings its own seed, save, clock and scene; anything else would play another game.
        const bool clash = !options.record.empty() || !options.script.empty() || !options.scene.empty() ||
                           *seedOption || !options.session.savePath.empty() || options.autoplay;
        if (clash) {
            std::cerr << "lanhouse: --replay takes none of --record, --script, --scene, --seed, --save or "
                         "--autoplay (the recording holds its own)\n";
            return 2;
        }
        headless = true;
    }
    if (*seedOption) options.session.seed = seed;
    options.session.contentRoot = contentRoot.empty() ? lh::Session::FindContentRoot(LANHOUSE_SOURCE_CONTENT)
                                                      : std::filesystem::path(contentRoot);
    if (options.session.contentRoot.empty()) {
        std::cerr << "lanhouse: no content folder found (give --content or run from the game's folder)\n";
        return 2;
    }

#ifdef LANHOUSE_HAS_DESKTOP
    // Scenario scripts and replays are the headless runner's: they never open a window.
    if (!headless && options.script.empty()) {
        const bool checkRun = !options.screenshot.empty() || options.benchmarkFrames > 0;
        int status = lh::DesktopApp::kNoWindow;
        {
            lh::DesktopApp window(options);
            status = window.Run(std::cout, std::cerr);
        }
        // A screenshot or benchmark without a window has nothing to show; a player gets the game anyway.
        if (status != lh::DesktopApp::kNoWindow || checkRun) return status;
        std::cerr << "lanhouse: running the headless game instead" << std::endl;
    }
#endif
    lh::HeadlessRunner runner(std::move(options));
    return runner.Run(std::cout, std::cerr);
}
