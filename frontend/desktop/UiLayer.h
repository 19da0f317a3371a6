// The HUD and menus' foundation: a Dear ImGui context on the SDL2 and OpenGL 3 backends, styled for
// reading from the sofa.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ImFont;
union SDL_Event;

namespace lh {

class Window;

// How the UI looks at start.
struct UiOptions {
    // Size of text and widgets relative to Dear ImGui's defaults.
    float scale = 1.4f;
    // A TrueType font to use; the built-in one, enlarged, when it's missing.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

// Owns the ImGui context for one window. The game builds its panels with plain ImGui calls between
// BeginFrame and EndFrame; this class only sets things up, feeds input and draws the result.
class UiLayer {
  public:
    UiLayer() = default;
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;
    ~UiLayer();

    // Creates the context and backends for a window whose GL context is current. Returns false when
    // the backends can't start (no usable GL).
    bool Init(Window& window, const UiOptions& options = {});
    // Tears the backends and context down; safe to call twice.
    void Shutdown();
    bool IsReady() const { return _ready; }

    // Hands one event to the UI. True when the UI claims it (the pointer is over a panel, or a text
    // field has focus), in which case the game should not act on it as well.
    bool ProcessEvent(const SDL_Event& event);
    // Starts a UI frame; ImGui calls are valid until EndFrame.
    void BeginFrame();
    // Draws the UI over whatever the renderer drew this frame.
    void EndFrame();

    // Whether the UI wants the mouse or the keyboard this frame (for input the game polls itself).
    bool WantsMouse() const;
    bool WantsKeyboard() const;
    // Whether the TrueType font was found, or the enlarged built-in font is in use.
    bool UsingFontFile() const { return _usingFontFile; }
    // The loaded font nearest to a text size, in pixels before the UI scale (14 is body text); the
    // default font when there is no context.
    ImFont* FontFor(float pixels) const;
    // The UI scale the layer was started with.
    float Scale() const { return _scale; }
    // How much the interface is enlarged to suit the window: the game lays its interface out on about
    // 1280 x 720 points, and a smaller or larger window shows those points shrunk or grown (0.5..3).
    // ImGui works in points; multiply by this for window pixels.
    float Fit() const { return _fit; }
    // The fit for a window of that many pixels.
    float FitFor(float width, float height) const;

    // The fit the text is rasterised for now.
    float FontsFit() const { return _fontsFit; }

    // Applies the game's look to the current ImGui context: high contrast, colour-blind-safe accents,
    // finger-sized controls.
    static void ApplyStyle(float scale);

  private:
    // The fit text is rasterised for at a window's fit.
    static float RasterFit(float fit);
    // Loads the fonts afresh, rasterised for a window of that fit.
    void BuildFonts(float fit);

    bool _ready = false;
    bool _usingFontFile = false;
    float _scale = 1.0f;
    float _fit = 1.0f;
    float _fontsFit = 1.0f;
    bool _pointerKnown = false;  // the pointer is over the window, at `_pointer` (window points)
    struct {
        float x = 0.0f;
        float y = 0.0f;
    } _pointer;
    std::string _fontPath;
    std::vector<std::pair<float, ImFont*>> _fonts;  // body-text pixels each was made for, smallest first
};

}  // namespace lh
