// Entry point: reads the command line and hands over to a front end (headless now; the desktop window
// joins here once it is wired in).
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "platform/scene/Session.h"

#ifndef LANHOUSE_VERSION
#define LANHOUSE_VERSION "0.0.0"
#endif
#ifndef LANHOUSE_SOURCE_CONTENT
#define LANHOUSE_SOURCE_CONTENT ""
#endif

namespace {

// The desktop front end is picked without --headless once it is wired in here: set this from its build
// (LANHOUSE_HAS_DESKTOP) and call its entry point where main says so. Until then every run is headless,
// and --has-desktop says no, so scripts/play falls back to the headless game.
constexpr bool kHasDesktop = false;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lanhouse: run your own internet cafe.", "lanhouse"};
    app.set_version_flag("--version", "lanhouse " LANHOUSE_VERSION);

    lh::HeadlessOptions options;
    bool headless = false;
    bool hasDesktop = false;
    std::string savePath;
    std::string logFile;
    std::string contentRoot;
    std::uint64_t seed = 0;
    app.add_flag("--headless", headless,
                 "Run without a window: fixed 1/60 s steps, null audio, simulated devices");
    app.add_flag("--has-desktop", hasDesktop, "Exit 0 when this build has the desktop window, else 1");
    app.add_option("--save", savePath, "Save file (default: $XDG_DATA_HOME/lanhouse/save.db)");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random generator");
    app.add_option("--script", options.script, "Scenario script to run (- for standard input)");
    app.add_option("--scene", options.scene,
                   "Scene to start in, by name or file (default: build position 0)");
    app.add_option("--seconds", options.seconds, "Game seconds to run without a script")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--log-file", logFile, "Append the log to this file");
    app.add_option("--content", contentRoot, "Content folder (default: ./content, else the source tree's)");
    app.add_flag("--verbose", options.verbose, "Copy ordinary log lines to standard error");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are successes; every mistake on the command line exits 2, like a script error.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (hasDesktop) return kHasDesktop ? 0 : 1;
    if (!options.script.empty() && !options.scene.empty()) {
        std::cerr << "lanhouse: --scene and --script don't go together (a script loads its own scenes)\n";
        return 2;
    }
    options.savePath = savePath;
    options.logFile = logFile;
    if (*seedOption) options.seed = seed;
    options.contentRoot = contentRoot.empty() ? lh::Session::FindContentRoot(LANHOUSE_SOURCE_CONTENT)
                                              : std::filesystem::path(contentRoot);
    if (options.contentRoot.empty()) {
        std::cerr << "lanhouse: no content folder found (give --content or run from the game's folder)\n";
        return 2;
    }

    if (!headless && kHasDesktop) {
        // The desktop front end's entry point goes here.
    }
    lh::HeadlessRunner runner(std::move(options));
    return runner.Run(std::cout, std::cerr);
}
