// The statistics window: the cafe's cash, its income per station and its rating over the game minutes.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/stats/EconomySampler.h"

namespace lh {

class World;

// A window the player opens over the game with a key or a pad button, drawn with Dear ImGui's plot
// widgets from the economy's per-minute series: the cash at each minute's end up to now, what customers
// paid at each station, and the rating. The present minute is drawn as it stands, so the lines reach
// the moment the window is looked at.
class StatsWindow {
  public:
    // What the last Draw plotted, for checks.
    struct Drawn {
        int cashPoints = 0;
        int ratingPoints = 0;
        float lastCash = 0.0f;
    };

    void Show() { _shown = true; }
    void Hide() { _shown = false; }
    void Toggle() { _shown = !_shown; }
    bool Shown() const { return _shown; }

    // Draws the window when shown; call inside an interface frame. `closeHint` is shown on its Close.
    void Draw(const EconomySampler& sampler, World& world, glm::vec2 viewport, const std::string& closeHint);
    const Drawn& LastDrawn() const { return _drawn; }
    // The income bars of the last Draw, one a station in the order they were first paid at.
    const std::vector<float>& StationBars() const { return _stationIncome; }

  private:
    // What an empty plot says: a series of one point draws no line yet.
    static const char* WaitingLine(const std::vector<float>& series);

    bool _shown = false;
    Drawn _drawn;
    // Kept between frames so an open window draws without allocating.
    std::vector<float> _cash;
    std::vector<float> _rating;
    std::vector<float> _stationIncome;
    std::vector<StationIncome> _stations;
    std::string _line;
};

}  // namespace lh
