// Projecting Text3D labels and world-space bars onto the screen, hidden behind walls.
#include "frontend/desktop/WorldOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <imgui.h>
#include <glm/geometric.hpp>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/UiLayer.h"
#include "frontend/desktop/UiPresenter.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Marker.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/UIPanel.h"

namespace lh {
namespace {

constexpr float kSmallestLabel = 8.0f;   // points; smaller labels are too far to read and are left out
constexpr float kLargestLabel = 140.0f;  // points
constexpr float kBarWidth = 72.0f;       // points at 8 m
constexpr float kBarHeight = 9.0f;
constexpr float kSignText = 15.0f;      // points at 8 m
constexpr float kFarthestSign = 30.0f;  // m; farther signs are left out
constexpr float kToastText = 19.0f;     // points

// True when a solid collider stands between the eye and the point (a little short of it, so the wall
// a sign hangs on doesn't hide the sign).
bool Hidden(World& world, const glm::vec3& eye, const glm::vec3& point) {
    auto* physics = world.GetService<PhysicsWorld>();
    if (physics == nullptr) return false;
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    if (distance < 0.5f) return false;
    RaycastHit hit;
    return physics->Raycast(eye, toPoint / distance, distance - 0.4f, hit);
}

ImU32 U32(float r, float g, float b, float a = 1.0f) {
    return ImGui::GetColorU32(ImVec4(r, g, b, a));
}

}  // namespace

float WorldOverlay::ScreenSize(const Camera& camera, float worldSize, float distance) {
    const float focal = camera.Viewport().y / (2.0f * std::tan(camera.FieldOfView() * 0.5f));
    return worldSize * focal / std::max(distance, 0.05f);
}

void WorldOverlay::Draw(World& world, const Camera& camera, bool signs) {
    _labels = 0;
    _bars = 0;
    _signs = 0;
    _shownSigns.clear();
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const glm::vec3 eye = camera.Position();
    // The camera measures in window pixels, the interface in its points.
    const float fit = _layer.Fit();

    for (Component* c : world.ComponentsOfType(TypeOf<Text3D>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto& label = static_cast<const Text3D&>(*c);
        if (label.text.empty()) continue;
        const glm::vec3 at = label.GameObject().Position();
        auto screen = camera.WorldToScreen(at);
        if (!screen) continue;
        *screen /= fit;
        const float points = ScreenSize(camera, label.size, glm::distance(eye, at)) / fit;
        if (points < kSmallestLabel || Hidden(world, eye, at)) continue;
        const float size = std::min(points, kLargestLabel);
        ImFont* font = _layer.FontFor(size / std::max(_layer.Scale(), 0.1f));
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, label.text.c_str());
        const ImVec2 corner{screen->x - extent.x * 0.5f, screen->y - extent.y * 0.5f};
        // A dark outline keeps any colour readable against the walls and the sky.
        const float o = std::max(1.0f, size / 24.0f);
        for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o)}) {
            draw->AddText(font, size, {corner.x + d.x, corner.y + d.y}, U32(0.0f, 0.0f, 0.0f, 0.85f),
                          label.text.c_str());
        }
        const glm::vec4 colour =
            UiPresenter::ReadableOnDark({label.color.r, label.color.g, label.color.b, 1.0f});
        draw->AddText(font, size, corner, U32(colour.r, colour.g, colour.b), label.text.c_str());
        ++_labels;
    }

    for (Component* c : world.ComponentsOfType(TypeOf<Image>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const SceneObject& object = c->GameObject();
        if (object.GetComponentInParent<UIPanel>() != nullptr) continue;  // drawn with its panel
        const auto& image = static_cast<const Image&>(*c);
        const glm::vec3 at = object.Position();
        auto screen = camera.WorldToScreen(at);
        if (!screen || Hidden(world, eye, at)) continue;
        *screen /= fit;
        const float scale = std::clamp(
            ScreenSize(camera, 1.0f, glm::distance(eye, at)) / ScreenSize(camera, 1.0f, 8.0f), 0.6f, 1.6f);
        const float w = kBarWidth * scale;
        const float h = kBarHeight * scale;
        const ImVec2 a{screen->x - w * 0.5f, screen->y - h * 0.5f};
        const ImVec2 b{screen->x + w * 0.5f, screen->y + h * 0.5f};
        const float share = std::clamp(image.fillAmount, 0.0f, 1.0f);
        draw->AddRectFilled({a.x - 2, a.y - 2}, {b.x + 2, b.y + 2}, U32(0.0f, 0.0f, 0.0f, 0.75f), 3.0f);
        if (share > 0.0f)
            draw->AddRectFilled(a, {a.x + w * share, b.y}, U32(image.color.r, image.color.g, image.color.b),
                                2.0f);
        ++_bars;
    }

    if (!signs) return;
    for (Component* c : world.ComponentsOfType(TypeOf<Marker>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto& marker = static_cast<const Marker&>(*c);
        if (marker.text.empty()) continue;
        const glm::vec3 at =
            marker.GameObject().TransformPoint(marker.over) + glm::vec3(0.0f, marker.height, 0.0f);
        const float distance = glm::distance(eye, at);
        if (distance > std::min(marker.reach, kFarthestSign)) continue;
        auto screen = camera.WorldToScreen(at);
        if (!screen || Hidden(world, eye, at)) continue;
        *screen /= fit;
        const float size =
            kSignText *
            std::clamp(ScreenSize(camera, 1.0f, distance) / ScreenSize(camera, 1.0f, 8.0f), 0.8f, 1.3f);
        ImFont* font = _layer.FontFor(size / std::max(_layer.Scale(), 0.1f));
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, marker.text.c_str());
        const float padX = size * 0.55f;
        const float padY = size * 0.25f;
        const ImVec2 a{screen->x - extent.x * 0.5f - padX, screen->y - extent.y - padY * 2.0f};
        const ImVec2 b{screen->x + extent.x * 0.5f + padX, screen->y};
        const glm::vec4 tint =
            UiPresenter::ReadableOnDark({marker.color.r, marker.color.g, marker.color.b, 1.0f});
        // A dark tag edged in the state's colour, with a small point down to what it marks.
        draw->AddTriangleFilled({screen->x - 6.0f, b.y - 1.0f}, {screen->x + 6.0f, b.y - 1.0f},
                                {screen->x, b.y + 7.0f}, U32(tint.r, tint.g, tint.b, 0.95f));
        draw->AddRectFilled(a, b, U32(0.06f, 0.07f, 0.09f, 0.86f), size * 0.4f);
        draw->AddRect(a, b, U32(tint.r, tint.g, tint.b, 0.95f), size * 0.4f, 0, 2.0f);
        draw->AddText(font, size, {a.x + padX, a.y + padY}, U32(tint.r, tint.g, tint.b), marker.text.c_str());
        _shownSigns.push_back({&marker, a.x, a.y, b.x, b.y});
        ++_signs;
    }
}

void WorldOverlay::DrawToasts(const std::vector<SceneFeed::Toast>& toasts, double clock,
                              const glm::vec2& viewport) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    ImFont* font = _layer.FontFor(kToastText / std::max(_layer.Scale(), 0.1f));
    float bottom = viewport.y - 96.0f;  // clear of the controls line and the action button's row
    char line[160];
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const SceneFeed::Toast& toast = *it;
        const double age = clock - toast.startedAt;
        // In quickly, then holding, then fading over the last 0.6 s.
        const float fade = static_cast<float>(
            std::clamp(std::min(age / 0.15, (SceneFeed::kToastSeconds - age) / 0.6), 0.0, 1.0));
        if (fade <= 0.0f) continue;
        if (toast.confirmation && toast.price > 0)
            std::snprintf(line, sizeof line, "%s   -%d", toast.text.c_str(), toast.price);
        else
            std::snprintf(line, sizeof line, "%s", toast.text.c_str());
        const ImVec2 extent = font->CalcTextSizeA(kToastText, viewport.x - 80.0f, 0.0f, line);
        const float padX = 18.0f;
        const float padY = 9.0f;
        const ImVec2 a{(viewport.x - extent.x) * 0.5f - padX, bottom - extent.y - padY * 2.0f};
        const ImVec2 b{(viewport.x + extent.x) * 0.5f + padX, bottom};
        // Green for what went through, amber for what changed nothing.
        const ImVec4 edge =
            toast.confirmation ? ImVec4(0.3f, 0.86f, 0.42f, fade) : ImVec4(1.0f, 0.72f, 0.2f, fade);
        draw->AddRectFilled(a, b, U32(0.05f, 0.06f, 0.08f, 0.9f * fade), 10.0f);
        draw->AddRect(a, b, ImGui::GetColorU32(edge), 10.0f, 0, 2.5f);
        draw->AddText(font, kToastText, {a.x + padX, a.y + padY}, U32(1.0f, 1.0f, 1.0f, fade), line, nullptr,
                      viewport.x - 80.0f);
        bottom = a.y - 8.0f;
    }
}

}  // namespace lh
