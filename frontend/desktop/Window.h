// The game's desktop window: an SDL2 window with an OpenGL 3.3 core context and a paced frame rate.
#pragma once

#include <chrono>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace lh {

// How the window starts. The defaults are what the game ships with.
struct WindowOptions {
    std::string title = "Lanhouse";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second the window never exceeds, whatever the display does; 0 leaves it to vsync.
    int maxFps = 60;
    // Multisampling is asked for and quietly dropped when the driver refuses it; 0 turns it off.
    int msaaSamples = 4;
    // Software GL pays for every sample on the CPU (4x MSAA more than halves llvmpipe's frame rate),
    // so multisampling is dropped there unless this asks for it anyway.
    bool msaaOnSoftwareGl = false;
    // Kept off screen, for tools that only want screenshots.
    bool hidden = false;
};

// Owns the SDL window and its GL context. Events are left to whoever runs the main loop; this class
// only answers to what that loop decides (present a frame, go fullscreen). Headless machines can use
// SDL_VIDEODRIVER=offscreen, which draws with software GL and still reads back for screenshots.
class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Opens the window and makes its GL context current. Returns false, with Error() saying why, when
    // no window or no GL 3.3 core context can be had.
    bool Open(const WindowOptions& options = {});
    // Closes the window and its context; safe to call twice.
    void Close();
    bool IsOpen() const { return _window != nullptr; }
    // Why the last Open failed.
    const std::string& Error() const { return _error; }

    // Shows the frame just drawn, then sleeps off whatever is left of the frame budget when vsync
    // didn't already hold the pace.
    void Present();
    // Seconds from the previous Present to this one, sleep included: the real frame time.
    double FrameSeconds() const { return _frameSeconds; }
    // Changes the cap; 0 removes it.
    void SetMaxFps(int maxFps) { _maxFps = maxFps; }
    // Whether the driver accepted the swap interval. Some accept it and still don't wait, which is
    // why the cap stays on regardless.
    bool VsyncAccepted() const { return _vsyncAccepted; }

    // Switches between windowed and borderless fullscreen on the current display (the F11 key).
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return _fullscreen; }

    // Size in window points, the units mouse positions and the UI use.
    glm::ivec2 Size() const;
    // Size in pixels, the units GL viewports and screenshots use; larger than Size on HiDPI screens.
    glm::ivec2 DrawableSize() const;
    // Multisampling samples actually obtained (0 when off).
    int Samples() const { return _samples; }

    // The SDL window and GL context, for the UI backend and the event loop.
    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }

  private:
    bool CreateWithSamples(const WindowOptions& options, int samples);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    bool _fullscreen = false;
    bool _vsyncAccepted = false;
    int _samples = 0;
    int _maxFps = 60;
    double _frameSeconds = 0.0;
    std::chrono::steady_clock::time_point _frameStart{};
    std::string _error;
};

}  // namespace lh
