// Opens the SDL window and GL context, presents frames and holds the frame cap.
#include "frontend/desktop/Window.h"

#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "frontend/desktop/GlDriver.h"

namespace lh {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    Close();
    _error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = std::string("video: ") + SDL_GetError();
        return false;
    }
    _videoStarted = true;
    // A plain window first: it tells which driver draws, and software GL (which drops multisampling
    // anyway) is also the driver that takes longest to make a context, so it only ever makes one.
    // Hardware then gets its multisampled window; plenty of drivers (and some remote desktops) refuse
    // one, and a plain window beats no window.
    bool created = CreateWithSamples(options, 0);
    if (!created) {
        Close();
        return false;
    }
    const bool wantSamples = options.msaaSamples > 0 && (options.msaaOnSoftwareGl || !IsSoftwareRasteriser());
    if (wantSamples) {
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        _context = nullptr;
        _window = nullptr;
        if (!CreateWithSamples(options, options.msaaSamples) && !CreateWithSamples(options, 0)) {
            Close();
            return false;
        }
    }
    _vsyncAccepted = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    _maxFps = options.maxFps;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    _samples = samples;
    if (_samples > 0) glEnable(GL_MULTISAMPLE);
    _fullscreen = options.fullscreen;
    _frameStart = std::chrono::steady_clock::now();
    return true;
}

bool Window::CreateWithSamples(const WindowOptions& options, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (_window == nullptr) {
        _error = std::string("window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        _error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // epoxy reports the version it can dispatch; a context that came back older is no use to us.
    if (epoxy_gl_version() < 33) {
        _error = "OpenGL 3.3 core context: driver only offers " + std::to_string(epoxy_gl_version());
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        _context = nullptr;
        _window = nullptr;
        return false;
    }
    return true;
}

void Window::Close() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
}

void Window::Present() {
    if (_window == nullptr) return;
    SDL_GL_SwapWindow(_window);
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    if (_maxFps > 0) {
        // Sleeping after the swap, not before it, means a display that does wait for vsync at 60 Hz is
        // never made to miss its next refresh by our own sleep.
        const auto budget =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _maxFps));
        const Clock::time_point due = _frameStart + budget;
        if (now < due) {
            std::this_thread::sleep_until(due);
            const Clock::time_point woke = Clock::now();
            _frameSeconds = std::chrono::duration<double>(woke - _frameStart).count();
            // Count the next frame from when this one was due, so oversleeping by a fraction of a
            // millisecond doesn't add up to a slower cap.
            _frameStart = due;
            return;
        }
    }
    _frameSeconds = std::chrono::duration<double>(now - _frameStart).count();
    _frameStart = now;
}

void Window::SetFullscreen(bool fullscreen) {
    if (_window == nullptr || fullscreen == _fullscreen) return;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = fullscreen;
    }
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size{0};
    if (_window != nullptr) SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    if (_window != nullptr) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

}  // namespace lh
