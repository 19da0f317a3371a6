// Frame rate of the desktop renderer with a busy cafe's worth of primitives (about 3,000) at 1280x720.
//
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 <build>/bin/desktop_render_bench
//
// Each frame rebuilds the instance list (as the scene feed will), draws it and a HUD panel, and waits
// for the GPU to finish, so the reported fps is what a player would see without vsync. "cafe" picks
// the shape mix: 0 is a quarter each of boxes, cylinders, capsules and spheres (the round shapes are
// the expensive ones), 1 is a furnished cafe's mix, mostly boxes.
//
// Budget on two cores with llvmpipe: cafe:1 at 30 fps or better (29.5 fps measured back to back with
// 19.3 for per-pixel lighting, while other builds loaded the machine). Shading the many small round
// shapes is what limits it; every attribute and every per-pixel step added to the shader shows here
// first, hence per-vertex lighting and the renderer's untextured path.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <glm/ext/matrix_transform.hpp>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Effects.h"
#include "frontend/desktop/Palette.h"
#include "frontend/desktop/Renderer.h"
#include "frontend/desktop/UiLayer.h"
#include "frontend/desktop/Window.h"

namespace {

constexpr int kSide = 54;  // 54 x 54 grid plus the floor and effects: just over 2,900 instances
constexpr float kSpacing = 0.7f;

lh::Shape ShapeFor(int i, bool cafe) {
    if (!cafe) return static_cast<lh::Shape>(i % 4);
    // Desks, PCs, walls and shelves are boxes; stools are cylinders; people are a capsule and a head.
    const int slot = i % 20;
    if (slot < 12) return lh::Shape::Box;
    if (slot < 15) return lh::Shape::Cylinder;
    if (slot < 18) return lh::Shape::Capsule;
    return lh::Shape::Sphere;
}

void BuildScene(std::vector<lh::DrawInstance>& out, const lh::Camera& camera, float time, bool cafe) {
    out.clear();
    out.push_back(
        {lh::Shape::Plane, glm::scale(glm::mat4(1.0f), {6.0f, 1.0f, 6.0f}), {0.5f, 0.5f, 0.5f, 1.0f}});
    const glm::vec4 colours[] = {lh::Palette::kBlue, lh::Palette::kOrange, lh::Palette::kBluishGreen,
                                 lh::Palette::kReddishPurple};
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            const int i = z * kSide + x;
            const lh::Shape shape = ShapeFor(i, cafe);
            const glm::vec3 at{(static_cast<float>(x) - kSide / 2.0f) * kSpacing, 0.5f,
                               (static_cast<float>(z) - kSide / 2.0f) * kSpacing};
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
            m = glm::rotate(m, time + 0.1f * static_cast<float>(i), glm::vec3{0.0f, 1.0f, 0.0f});
            m = glm::scale(m, glm::vec3(shape == lh::Shape::Box ? 0.6f : 0.35f));
            out.push_back({shape, m, colours[i % 4]});
        }
    }
    lh::AddFire(out, {0.0f, 0.0f, 0.0f}, 1.0f, time);
    lh::AddBurst(out, {2.0f, 1.0f, 0.0f}, 0.3f, lh::Palette::kBluishGreen);
    lh::AddCoinFlight(out, camera, {-2.0f, 1.0f, 0.0f}, {1200.0f, 40.0f}, 0.3f, 6);
}

// Renders frames at 1280x720; range(0) is the MSAA sample count, range(1) the shape mix.
void RenderFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    lh::WindowOptions options;
    options.vsync = false;
    options.maxFps = 0;
    options.msaaSamples = static_cast<int>(state.range(0));
    options.msaaOnSoftwareGl = true;
    lh::Window window;
    if (!window.Open(options)) {
        state.SkipWithError("no GL context");
        return;
    }
    lh::Renderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("renderer failed");
        return;
    }
    lh::UiLayer ui;
    ui.Init(window);
    const bool cafe = state.range(1) != 0;
    const glm::ivec2 pixels = window.DrawableSize();
    lh::Camera camera;
    camera.SetViewport(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    // Far enough out that the whole grid is on screen and nothing is culled.
    camera.SetZoomLimits(1.0f, 100.0f);
    camera.SetOrbit(0.6f, 1.0f, 60.0f);

    std::vector<lh::DrawInstance> scene;
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        BuildScene(scene, camera, time, cafe);
        renderer.Render(scene, camera.View(), camera.Projection(), pixels);
        ui.BeginFrame();
        ImGui::Begin("Stats");
        ImGui::Text("instances %d", renderer.LastStats().instances);
        ImGui::Button("Hire technician");
        ImGui::End();
        ui.EndFrame();
        glFinish();
        window.Present();
    }
    state.counters["instances"] = static_cast<double>(renderer.LastStats().instances);
    state.counters["culled"] = static_cast<double>(renderer.LastStats().culled);
    state.counters["samples"] = window.Samples();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(RenderFrames)
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->ArgNames({"msaa", "cafe"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The shipping settings (vsync on, 60 fps cap) with a light frame: shows the cap holding the rate at
// 60 where vsync isn't honoured, as with the offscreen driver.
void CappedFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    lh::Window window;
    if (!window.Open()) {
        state.SkipWithError("no GL context");
        return;
    }
    lh::Renderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("renderer failed");
        return;
    }
    const glm::ivec2 pixels = window.DrawableSize();
    lh::Camera camera;
    camera.SetViewport(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    std::vector<lh::DrawInstance> scene;
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        scene.clear();
        lh::AddFire(scene, {0.0f, 0.0f, 0.0f}, 1.0f, time);
        renderer.Render(scene, camera.View(), camera.Projection(), pixels);
        window.Present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(CappedFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
