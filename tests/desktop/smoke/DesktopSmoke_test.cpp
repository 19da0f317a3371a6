// Opens the real window offscreen, draws every shape, the effects and a UI panel, and checks the
// screenshot shows them where the camera says they are.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <glm/ext/matrix_transform.hpp>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Effects.h"
#include "frontend/desktop/Palette.h"
#include "frontend/desktop/Renderer.h"
#include "frontend/desktop/Screenshot.h"
#include "frontend/desktop/UiLayer.h"
#include "frontend/desktop/Window.h"
#include "tests/support/OwnTempPath.h"

namespace lh {
namespace {

glm::mat4 At(const glm::vec3& position, const glm::vec3& size, float turn = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, turn, glm::vec3{0.0f, 1.0f, 0.0f});
    return glm::scale(m, size);
}

// A corner of a cafe: floor, a desk row with PCs, stools, people and a plant, plus every effect.
std::vector<DrawInstance> Scene(const Camera& camera, const glm::vec3& redBox) {
    std::vector<DrawInstance> s;
    s.push_back({Shape::Plane, At({0, 0, 0}, {1.6f, 1, 1.6f}), {0.55f, 0.52f, 0.48f, 1}});
    s.push_back({Shape::Box, At(redBox, {1.2f, 1.2f, 1.2f}, 0.4f), {0.85f, 0.12f, 0.10f, 1}});
    for (int i = 0; i < 3; ++i) {
        const float x = -4.0f + 2.2f * static_cast<float>(i);
        s.push_back({Shape::Box, At({x, 0.45f, -3.0f}, {1.8f, 0.9f, 0.8f}), {0.45f, 0.30f, 0.18f, 1}});
        s.push_back({Shape::Box, At({x, 1.2f, -3.2f}, {0.9f, 0.6f, 0.08f}), {0.12f, 0.13f, 0.16f, 1}});
        s.push_back({Shape::Cylinder, At({x, 0.3f, -1.9f}, {0.5f, 0.15f, 0.5f}), Palette::kBlue});
        s.push_back({Shape::Capsule, At({x, 0.9f, -1.9f}, {0.6f, 0.45f, 0.6f}), Palette::kReddishPurple});
        s.push_back({Shape::Sphere, At({x, 1.75f, -1.9f}, glm::vec3(0.45f)), {0.96f, 0.80f, 0.65f, 1}});
    }
    s.push_back({Shape::Cylinder, At({4.5f, 0.35f, -3.0f}, {0.7f, 0.35f, 0.7f}), {0.6f, 0.35f, 0.2f, 1}});
    s.push_back({Shape::Sphere, At({4.5f, 1.2f, -3.0f}, glm::vec3(1.1f)), Palette::kBluishGreen});
    AddFire(s, {-5.5f, 0.0f, 1.5f}, 1.2f, 3.7f);
    AddBurst(s, {1.5f, 1.6f, -1.0f}, 0.25f, Palette::kBluishGreen);
    AddCoinFlight(s, camera, {-1.0f, 1.0f, 1.5f}, {1180.0f, 48.0f}, 0.45f, 6);
    return s;
}

void DrawPanel() {
    ImGui::SetNextWindowPos({24.0f, 24.0f});
    ImGui::SetNextWindowSize({400.0f, 0.0f});
    ImGui::Begin("Lanhouse", nullptr, ImGuiWindowFlags_NoResize);
    ImGui::Text("Cash: $1,250");
    ImGui::TextColored({Palette::kYellow.r, Palette::kYellow.g, Palette::kYellow.b, 1.0f},
                       "3 customers waiting");
    ImGui::ProgressBar(0.65f, {-1.0f, 0.0f}, "Cleaning 65%");
    ImGui::Button("Hire technician");
    ImGui::SameLine();
    ImGui::Button("Pause");
    ImGui::End();
}

TEST(DesktopSmoke, DrawsLitShapesAndUiIntoAScreenshot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.vsync = false;
    options.maxFps = 0;
    Window window;
    if (!window.Open(options)) GTEST_SKIP() << "no GL context here: " << window.Error();

    Renderer renderer;
    ASSERT_TRUE(renderer.Init()) << renderer.Error();
    UiLayer ui;
    ASSERT_TRUE(ui.Init(window));

    const glm::ivec2 pixels = window.DrawableSize();
    ASSERT_EQ(pixels, glm::ivec2(1280, 720));
    Camera camera;
    camera.SetViewport(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    camera.SetTarget({0.0f, 0.8f, -1.0f});
    camera.SetOrbit(0.35f, 0.5f, 11.0f);

    const glm::vec3 redBox{2.0f, 0.6f, 1.5f};
    const std::vector<DrawInstance> scene = Scene(camera, redBox);
    std::vector<std::uint8_t> frame;
    // ImGui lays a window out on its first frame and shows it from the next, so draw a few.
    for (int f = 0; f < 3; ++f) {
        renderer.Render(scene, camera.View(), camera.Projection(), pixels);
        ui.BeginFrame();
        DrawPanel();
        ui.EndFrame();
        if (f == 2) frame = ReadFramebuffer(pixels.x, pixels.y);
        window.Present();
    }
    EXPECT_EQ(renderer.LastStats().drawCalls, kShapeCount);
    EXPECT_EQ(renderer.LastStats().instances, static_cast<int>(scene.size()));

    ASSERT_EQ(frame.size(), static_cast<std::size_t>(pixels.x * pixels.y * 4));
    EXPECT_FALSE(IsBlankImage(frame, pixels.x, pixels.y));

    // The red box is drawn where the camera projects it, so HUD markers will line up with the world.
    const auto boxOnScreen = camera.WorldToScreen(redBox);
    ASSERT_TRUE(boxOnScreen.has_value());
    const auto at = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * pixels.x + x) * 4]; };
    const std::uint8_t* box = at(static_cast<int>(boxOnScreen->x), static_cast<int>(boxOnScreen->y));
    EXPECT_GT(box[0], box[1] + 60) << "box pixel " << int(box[0]) << "," << int(box[1]) << "," << int(box[2]);
    EXPECT_GT(box[0], box[2] + 60);
    // Inside the panel's left padding: the dark panel background, not the scene behind it.
    const std::uint8_t* panel = at(30, 120);
    EXPECT_LT(panel[0] + panel[1] + panel[2], 120) << "panel pixel " << int(panel[0]) << "," << int(panel[1]);

    // The same frame also goes through the PNG path and reads back unchanged (apart from alpha).
    const char* keep = std::getenv("LANHOUSE_SMOKE_PNG");
    const std::filesystem::path path =
        keep != nullptr ? std::filesystem::path(keep) : OwnTempPath("lanhouse-smoke.png");
    renderer.Render(scene, camera.View(), camera.Projection(), pixels);
    ui.BeginFrame();
    DrawPanel();
    ui.EndFrame();
    ASSERT_TRUE(SaveScreenshot(path, pixels.x, pixels.y));
    window.Present();
    std::printf("screenshot: %s\n", path.c_str());
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    const std::vector<std::uint8_t> saved(png, png + w * h * 4);
    stbi_image_free(png);
    ASSERT_EQ(w, pixels.x);
    ASSERT_EQ(h, pixels.y);
    EXPECT_FALSE(IsBlankImage(saved, w, h));
    const std::size_t boxIndex = (static_cast<std::size_t>(boxOnScreen->y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(boxOnScreen->x)) *
                                 4;
    EXPECT_EQ(saved[boxIndex], frame[boxIndex]);
    EXPECT_EQ(saved[boxIndex + 1], frame[boxIndex + 1]);
    // A picture asked for by LANHOUSE_SMOKE_PNG is kept; the temp folder's own is not.
    if (keep == nullptr) std::filesystem::remove(path);

    window.ToggleFullscreen();
    EXPECT_TRUE(window.IsFullscreen());
    window.ToggleFullscreen();
    EXPECT_FALSE(window.IsFullscreen());

    ui.Shutdown();
    renderer.Shutdown();
}

}  // namespace
}  // namespace lh
