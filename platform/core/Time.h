// Frame time, game time, real time and the wall clock, as the game reads them.
#pragma once

#include <cstdint>
#include <string>

namespace lh {

// The clocks of one running game. Game time stands still while the time scale is 0; real time and
// the wall clock do not.
struct Time {
    float deltaTime = 0.0f;          // seconds of game time in this frame
    float unscaledDeltaTime = 0.0f;  // seconds of real time in this frame
    float timeScale = 1.0f;          // 0 pauses game time
    double time = 0.0;               // seconds of game time since start
    double unscaledTime = 0.0;       // seconds of real time since start, counted by frames
    double realtimeSinceStartup = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;  // frames per second the front end aims for; -1 = platform default
    double wallClock = 0.0;    // seconds since 1970-01-01T00:00:00 UTC
};

// Seconds since the epoch for a "YYYY-MM-DDTHH:MM:SS" text (UTC); false when it isn't one.
bool ParseIsoDateTime(const std::string& text, double& secondsOut);
// The "YYYY-MM-DDTHH:MM:SS" text of a wall-clock time (UTC).
std::string FormatIsoDateTime(double seconds);

}  // namespace lh
