// The full-screen ad overlay with its countdown and close button, and the banners.
#include "frontend/desktop/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "frontend/desktop/Palette.h"
#include "frontend/desktop/UiLayer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/World.h"

namespace lh {
namespace {

ImVec4 ToImVec4(const glm::vec4& c, float alpha = 1.0f) {
    return {c.r, c.g, c.b, alpha};
}

// The banner's rectangle on a screen of that size, in window points.
void BannerRect(const BannerInfo& banner, const glm::vec2& viewport, ImVec2& pos, ImVec2& size) {
    size = {banner.size.width == AdSize::kFullWidth ? viewport.x : static_cast<float>(banner.size.width),
            static_cast<float>(banner.size.height)};
    size.x = std::min(size.x, viewport.x);
    const float left = 0.0f;
    const float centreX = (viewport.x - size.x) * 0.5f;
    const float right = viewport.x - size.x;
    const float top = 0.0f;
    const float middle = (viewport.y - size.y) * 0.5f;
    const float bottom = viewport.y - size.y;
    switch (banner.position) {
        case AdPosition::Top:
            pos = {centreX, top};
            break;
        case AdPosition::TopLeft:
            pos = {left, top};
            break;
        case AdPosition::TopRight:
            pos = {right, top};
            break;
        case AdPosition::BottomLeft:
            pos = {left, bottom};
            break;
        case AdPosition::BottomRight:
            pos = {right, bottom};
            break;
        case AdPosition::Center:
            pos = {centreX, middle};
            break;
        case AdPosition::Bottom:
        default:
            pos = {centreX, bottom};
            break;
    }
}

}  // namespace

bool AdOverlay::Draw(World& world, const glm::vec2& viewport) {
    _covering = false;
    _closed = false;
    auto* network = world.GetService<AdNetwork>();
    if (network == nullptr) return false;

    for (const BannerInfo& banner : network->VisibleBanners()) {
        ImVec2 pos;
        ImVec2 size;
        BannerRect(banner, viewport, pos, size);
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        draw->AddRectFilled(pos, {pos.x + size.x, pos.y + size.y},
                            ImGui::GetColorU32(ImVec4(0.93f, 0.93f, 0.90f, 1.0f)));
        draw->AddRect(pos, {pos.x + size.x, pos.y + size.y}, ImGui::GetColorU32(ToImVec4(Palette::kBlue)),
                      0.0f, 0, 2.0f);
        const std::string line = "Ad  \xC2\xB7  " + banner.unitId;
        const ImVec2 text = ImGui::CalcTextSize(line.c_str());
        draw->AddText({pos.x + (size.x - text.x) * 0.5f, pos.y + (size.y - text.y) * 0.5f},
                      ImGui::GetColorU32(ImVec4(0.05f, 0.05f, 0.05f, 1.0f)), line.c_str());
    }

    const std::optional<FullScreenAdInfo> ad = network->CurrentFullScreenAd();
    if (!ad) {
        _showingCount = -1;
        return false;
    }
    _covering = true;
    // The network gives the time left; the first look at a show gives its whole length.
    if (ad->unitId != _showingUnit || network->ShowCount() != _showingCount) {
        _showingUnit = ad->unitId;
        _showingCount = network->ShowCount();
        _showLength = std::max(ad->secondsLeft, 0.1);
    }

    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({viewport.x, viewport.y});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.02f, 0.03f, 0.06f, 0.97f));
    ImGui::Begin("##fullscreen-ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoNav);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const float width = std::min(viewport.x * 0.7f, 720.0f);
    const float left = (viewport.x - width) * 0.5f;
    ImGui::SetCursorPos({left, viewport.y * 0.22f});
    const char* kind = ad->rewarded                      ? "Rewarded video"
                       : ad->format == AdFormat::AppOpen ? "Welcome back - advertisement"
                                                         : "Advertisement";
    ImGui::PushFont(_layer.FontFor(36.0f));
    ImGui::TextColored(ToImVec4(Palette::kYellow), "%s", kind);
    ImGui::PopFont();
    ImGui::SetCursorPosX(left);
    ImGui::TextDisabled("%s", ad->unitId.c_str());
    ImGui::Dummy({1.0f, 20.0f});

    // The "advert" itself: a panel the player may click, like a real one.
    ImGui::SetCursorPosX(left);
    ImGui::PushStyleColor(ImGuiCol_Button, ToImVec4(Palette::kBluishGreen));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.10f, 0.70f, 0.55f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.0f, 0.50f, 0.36f, 1.0f));
    if (ImGui::Button("Your game could be here!  Tap to learn more", {width, 150.0f}))
        network->ClickCurrentAd();
    ImGui::PopStyleColor(3);
    ImGui::Dummy({1.0f, 14.0f});

    const double remaining = std::max(ad->secondsLeft, 0.0);
    const float done = static_cast<float>(std::clamp(1.0 - remaining / _showLength, 0.0, 1.0));
    const int seconds = static_cast<int>(std::ceil(remaining));
    const std::string countdown = ad->rewarded ? "Reward in " + std::to_string(seconds) + " s"
                                               : "Ends in " + std::to_string(seconds) + " s";
    ImGui::SetCursorPosX(left);
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ToImVec4(Palette::kSkyBlue));
    ImGui::ProgressBar(done, {width, 30.0f}, countdown.c_str());
    ImGui::PopStyleColor();
    ImGui::Dummy({1.0f, 14.0f});

    const bool early = ad->rewarded && remaining > 0.0;
    const char* close = early ? "Close now (no reward)" : "Close";
    ImGui::SetCursorPosX(left + width - 280.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, early ? ToImVec4(Palette::kVermillion) : ToImVec4(Palette::kBlue));
    if (ImGui::Button(close, {280.0f, 60.0f})) _closed = network->CloseCurrentAd();
    ImGui::PopStyleColor();
    if (early) {
        ImGui::SetCursorPosX(left);
        ImGui::TextWrapped("Watch to the end to earn the reward.");
    }
    ImGui::End();
    ImGui::PopStyleColor();
    return true;
}

}  // namespace lh
