// What the command line asks of one run of the game, for whichever front end takes it: the session's
// own options (save, content, log, seed), the scene or script to start with, and each front end's own.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/scene/Session.h"

namespace lh {

struct RunOptions {
    // --save, --content, --log-file, --seed and --verbose (echoLog). The front end fills in
    // registerGameTypes when it opens the session.
    SessionOptions session;
    std::string scene;  // --scene NAME or file; empty for the front end's first scene

    // Headless runs.
    std::string script;               // --script FILE, or "-" for standard input; empty for none
    double seconds = 60.0;            // --seconds of game time without a script
    std::filesystem::path reportDir;  // --report: the economy report's folder; empty for none
    // --autoplay: the bot plays (headless from the start; in the window until the player takes over).
    bool autoplay = false;
    // --replay FILE: play a recording back headless and print the hashes of where it ended.
    std::filesystem::path replay;

    // Either front end.
    std::filesystem::path record;  // --record FILE: write the seed, clock, save and every input here

    // The window.
    bool fullscreen = false;  // --fullscreen
    int width = 1280;         // --width, --height: the window at start, points
    int height = 720;
    std::filesystem::path screenshot;  // --screenshot PATH: render `frames` frames, save, exit
    int frames = 60;                   // --frames N
    int benchmarkFrames = 0;           // --benchmark-frames N: uncapped, print the average frame rate
    // One fixed step per frame, no vsync or cap, silent, no browser: for checked and measured runs
    // (implied by a screenshot or a benchmark).
    bool offline = false;
    // When the process started, for the time to the first frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace lh
