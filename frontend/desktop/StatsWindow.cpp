// The statistics window: three Dear ImGui plots over the economy's series.
#include "frontend/desktop/StatsWindow.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "frontend/desktop/Palette.h"

namespace lh {

namespace {

constexpr float kPlotWidth = 560.0f;  // interface points
// What the window takes besides its three plots, interface points, so the plots share what is left.
constexpr float kAroundPlots = 380.0f;

ImVec4 Colour(const glm::vec4& c) {
    return {c.r, c.g, c.b, c.a};
}

void Heading(const char* text) {
    ImGui::Spacing();
    ImGui::TextColored(Colour(Palette::kYellow), "%s", text);
}

}  // namespace

const char* StatsWindow::WaitingLine(const std::vector<float>& series) {
    return series.size() < 2 ? "the line starts after the first game minute" : nullptr;
}

void StatsWindow::Draw(const EconomySampler& sampler, World& world, glm::vec2 viewport,
                       const std::string& closeHint) {
    if (!_shown) return;
    const EconomyMinute now = sampler.Peek(world, &_stations);
    _cash.clear();
    _rating.clear();
    for (const EconomyMinute& minute : sampler.Minutes()) {
        _cash.push_back(static_cast<float>(minute.cash));
        if (minute.rating >= 0) _rating.push_back(static_cast<float>(minute.rating));
    }
    _cash.push_back(static_cast<float>(now.cash));
    if (now.rating >= 0) _rating.push_back(static_cast<float>(now.rating));
    _stationIncome.clear();
    for (const StationIncome& station : _stations)
        _stationIncome.push_back(static_cast<float>(station.earned));

    ImGui::SetNextWindowPos({viewport.x * 0.5f, viewport.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::Begin("Statistics###stats", &_shown,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const long long minutes = now.seconds / 60;
    ImGui::Text("After %lld game minute%s: cash %d", minutes, minutes == 1 ? "" : "s", now.cash);
    const float plotHeight = std::clamp((viewport.y - kAroundPlots) / 3.0f, 40.0f, 100.0f);

    const auto [cashLow, cashHigh] = std::minmax_element(_cash.begin(), _cash.end());
    _line = fmt::format("Cash over time ({:.0f} to {:.0f}, a point each game minute)", *cashLow, *cashHigh);
    Heading(_line.c_str());
    ImGui::PushStyleColor(ImGuiCol_PlotLines, Colour(Palette::kSkyBlue));
    // A flat line sits mid-height rather than on the floor.
    const float pad = std::max(1.0f, 0.05f * (*cashHigh - *cashLow));
    // One point draws no line: the empty plot says when it starts.
    ImGui::PlotLines("##cash", _cash.data(), static_cast<int>(_cash.size()), 0, WaitingLine(_cash),
                     *cashLow - pad, *cashHigh + pad, {kPlotWidth, plotHeight});
    ImGui::PopStyleColor();

    Heading("Income per station");
    if (_stationIncome.empty()) {
        ImGui::TextDisabled("no customer has paid yet");
    } else {
        const float top = *std::max_element(_stationIncome.begin(), _stationIncome.end());
        ImGui::PushStyleColor(ImGuiCol_PlotHistogram, Colour(Palette::kBluishGreen));
        ImGui::PlotHistogram("##stations", _stationIncome.data(), static_cast<int>(_stationIncome.size()), 0,
                             nullptr, 0.0f, std::max(1.0f, top * 1.1f), {kPlotWidth, plotHeight});
        ImGui::PopStyleColor();
        // The bars in order, named, since the plot itself carries no labels.
        _line.clear();
        for (const StationIncome& station : _stations) {
            if (!_line.empty()) _line += "   ";
            _line += fmt::format("{} {}", station.station, station.earned);
        }
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kPlotWidth);
        ImGui::TextUnformatted(_line.c_str());
        ImGui::PopTextWrapPos();
    }

    if (_rating.empty()) {
        Heading("Rating over time");
        ImGui::TextDisabled("no reviews in this scene");
    } else {
        _line = fmt::format("Rating over time ({:.0f}% now, 0 to 100%)", _rating.back());
        Heading(_line.c_str());
        ImGui::PushStyleColor(ImGuiCol_PlotLines, Colour(Palette::kOrange));
        ImGui::PlotLines("##rating", _rating.data(), static_cast<int>(_rating.size()), 0,
                         WaitingLine(_rating), 0.0f, 100.0f, {kPlotWidth, plotHeight});
        ImGui::PopStyleColor();
    }

    ImGui::Spacing();
    const std::string close = closeHint.empty() ? "Close" : "Close   [" + closeHint + "]";
    if (ImGui::Button(close.c_str(), {200.0f, 48.0f})) _shown = false;
    ImGui::End();

    _drawn.cashPoints = static_cast<int>(_cash.size());
    _drawn.ratingPoints = static_cast<int>(_rating.size());
    _drawn.lastCash = _cash.back();
}

}  // namespace lh
