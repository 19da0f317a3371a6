// Sets up Dear ImGui with the SDL2 and OpenGL 3 backends and the game's style.
#include "frontend/desktop/UiLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "frontend/desktop/Palette.h"
#include "frontend/desktop/Window.h"

namespace lh {
namespace {

ImVec4 Color(const glm::vec4& c, float alpha = 1.0f) {
    return {c.r, c.g, c.b, alpha};
}
ImVec4 Gray(float v, float alpha = 1.0f) {
    return {v, v, v, alpha};
}

// Dear ImGui's built-in font is drawn for 13 pixels.
constexpr float kBuiltInFontPixels = 13.0f;
// Text size for TrueType fonts before scaling: about the built-in font's visual size.
constexpr float kFontPixels = 15.0f;
// The size the game's texts call body text, and the sizes loaded as multiples of it.
constexpr float kBodyTextPixels = 14.0f;
constexpr float kTextSteps[] = {1.0f, 1.4f, 2.0f, 2.8f, 3.6f};
// Latin-1 and the general punctuation block (dashes, curly quotes, the ellipsis), plus the euro sign.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};

}  // namespace

UiLayer::~UiLayer() {
    Shutdown();
}

bool UiLayer::Init(Window& window, const UiOptions& options) {
    Shutdown();
    if (!window.IsOpen()) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Panel positions belong to the game's layout, not to a file in whatever folder it was started in.
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;

    std::error_code ec;
    _scale = options.scale;
    _fontPath = options.fontPath;
    _usingFontFile = !options.fontPath.empty() && std::filesystem::is_regular_file(options.fontPath, ec);
    const glm::ivec2 size = window.Size();
    BuildFonts(RasterFit(FitFor(static_cast<float>(size.x), static_cast<float>(size.y))));
    ApplyStyle(options.scale);

    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext())) {
        ImGui::DestroyContext();
        _fonts.clear();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        _fonts.clear();
        return false;
    }
    _ready = true;
    return true;
}

float UiLayer::RasterFit(float fit) {
    // Quarter steps: a window dragged wider doesn't rebuild the atlas at every pixel, and text drawn a
    // few percent off its raster size still reads sharp.
    return std::max(0.5f, std::round(fit * 4.0f) / 4.0f);
}

void UiLayer::BuildFonts(float fit) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    _fonts.clear();
    _fontsFit = fit;
    // Headings and counters get fonts of their own size: rasterised at that size they stay crisp,
    // where scaling one font up blurs it. The first one loaded is the default. Each is rasterised for
    // the window's pixels (its size in points times the fit) and scaled back to points for the layout.
    for (const float step : kTextSteps) {
        const float pixels = kBodyTextPixels * step;
        ImFont* font = nullptr;
        if (_usingFontFile) {
            // Sideways oversampling sharpens small text; big text doesn't need it, and rasterising
            // it three times over is most of the atlas's cost at start-up.
            ImFontConfig config;
            config.OversampleH = step * fit < 1.5f ? 2 : 1;
            config.OversampleV = 1;
            font = io.Fonts->AddFontFromFileTTF(_fontPath.c_str(), kFontPixels * step * _scale * fit, &config,
                                                kGlyphRanges);
        }
        if (font == nullptr) {
            _usingFontFile = false;
            ImFontConfig config;
            config.SizePixels = kBuiltInFontPixels * step * _scale * fit;
            font = io.Fonts->AddFontDefault(&config);
        }
        font->Scale = 1.0f / fit;
        _fonts.emplace_back(pixels, font);
    }
}

void UiLayer::Shutdown() {
    if (!_ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _fonts.clear();
    _ready = false;
}

bool UiLayer::ProcessEvent(const SDL_Event& event) {
    if (!_ready) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_MOUSEMOTION) {
        _pointer = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        _pointerKnown = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        _pointerKnown = false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

float UiLayer::FitFor(float width, float height) const {
    constexpr float kLayoutWidth = 1280.0f;
    constexpr float kLayoutHeight = 720.0f;
    return std::clamp(std::min(width / kLayoutWidth, height / kLayoutHeight), 0.5f, 3.0f);
}

void UiLayer::BeginFrame() {
    if (!_ready) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The whole interface drawn at the window's fit: ImGui sees a screen of layout points, and the
    // renderer blows its points up (or down) to pixels, the mouse following in the other direction.
    ImGuiIO& io = ImGui::GetIO();
    _fit = FitFor(io.DisplaySize.x, io.DisplaySize.y);
    if (RasterFit(_fit) != _fontsFit) {
        // The window's fit moved on: the text is rasterised again for its new pixel size.
        BuildFonts(RasterFit(_fit));
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    io.DisplaySize = {io.DisplaySize.x / _fit, io.DisplaySize.y / _fit};
    io.DisplayFramebufferScale = {io.DisplayFramebufferScale.x * _fit, io.DisplayFramebufferScale.y * _fit};
    // The backend reads the pointer only while the window has the keyboard's focus; one moving over
    // the window without it still points at what it is over.
    if (io.MousePos.x <= -FLT_MAX * 0.5f && _pointerKnown) io.MousePos = {_pointer.x, _pointer.y};
    if (io.MousePos.x > -FLT_MAX * 0.5f) io.MousePos = {io.MousePos.x / _fit, io.MousePos.y / _fit};
    ImGui::NewFrame();
}

void UiLayer::EndFrame() {
    if (!_ready) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* UiLayer::FontFor(float pixels) const {
    if (_fonts.empty()) return ImGui::GetCurrentContext() != nullptr ? ImGui::GetFont() : nullptr;
    // Nearest on a log scale, so 20 picks the 19.6 font rather than the 28 one.
    ImFont* best = _fonts.front().second;
    float bestGap = 1e9f;
    for (const auto& [size, font] : _fonts) {
        const float gap = std::abs(std::log(std::max(pixels, 1.0f) / size));
        if (gap < bestGap) {
            bestGap = gap;
            best = font;
        }
    }
    return best;
}

bool UiLayer::WantsMouse() const {
    return _ready && ImGui::GetIO().WantCaptureMouse;
}

bool UiLayer::WantsKeyboard() const {
    return _ready && ImGui::GetIO().WantCaptureKeyboard;
}

void UiLayer::ApplyStyle(float scale) {
    ImGuiStyle& style = ImGui::GetStyle();
    style = ImGuiStyle();
    // Roomy padding makes every button a comfortable target for a mouse or a finger (about 40 px tall
    // at the default scale) and keeps rows of text from running together.
    style.WindowPadding = {14.0f, 12.0f};
    style.FramePadding = {14.0f, 8.0f};
    style.ItemSpacing = {10.0f, 9.0f};
    style.ItemInnerSpacing = {8.0f, 6.0f};
    style.TouchExtraPadding = {2.0f, 2.0f};
    style.ScrollbarSize = 18.0f;
    style.GrabMinSize = 18.0f;
    style.WindowRounding = 6.0f;
    style.FrameRounding = 5.0f;
    style.GrabRounding = 5.0f;
    style.WindowBorderSize = 1.0f;
    style.FrameBorderSize = 1.0f;
    style.ScaleAllSizes(scale);

    // Near-black panels, white text and saturated accents: every text/background pair here is above
    // 4.5:1 contrast. Accents come from the Okabe-Ito set, and state never rests on hue alone (hovered
    // and pressed also change brightness).
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = Gray(1.0f);
    c[ImGuiCol_TextDisabled] = Gray(0.68f);
    c[ImGuiCol_WindowBg] = {0.07f, 0.08f, 0.10f, 0.96f};
    c[ImGuiCol_ChildBg] = {0.0f, 0.0f, 0.0f, 0.0f};
    c[ImGuiCol_PopupBg] = {0.07f, 0.08f, 0.10f, 0.98f};
    c[ImGuiCol_Border] = Gray(1.0f, 0.35f);
    c[ImGuiCol_BorderShadow] = {0.0f, 0.0f, 0.0f, 0.0f};
    c[ImGuiCol_FrameBg] = Gray(0.18f);
    c[ImGuiCol_FrameBgHovered] = Gray(0.26f);
    c[ImGuiCol_FrameBgActive] = Gray(0.32f);
    c[ImGuiCol_TitleBg] = Gray(0.12f);
    c[ImGuiCol_TitleBgActive] = Color(Palette::kBlue);
    c[ImGuiCol_TitleBgCollapsed] = Gray(0.12f, 0.8f);
    c[ImGuiCol_MenuBarBg] = Gray(0.12f);
    c[ImGuiCol_ScrollbarBg] = Gray(0.05f, 0.6f);
    c[ImGuiCol_ScrollbarGrab] = Gray(0.45f);
    c[ImGuiCol_ScrollbarGrabHovered] = Gray(0.6f);
    c[ImGuiCol_ScrollbarGrabActive] = Gray(0.75f);
    c[ImGuiCol_CheckMark] = Color(Palette::kYellow);
    c[ImGuiCol_SliderGrab] = Color(Palette::kSkyBlue);
    c[ImGuiCol_SliderGrabActive] = Color(Palette::kYellow);
    c[ImGuiCol_Button] = Color(Palette::kBlue);
    c[ImGuiCol_ButtonHovered] = {0.10f, 0.55f, 0.82f, 1.0f};
    c[ImGuiCol_ButtonActive] = {0.0f, 0.33f, 0.52f, 1.0f};
    c[ImGuiCol_Header] = Color(Palette::kBlue, 0.75f);
    c[ImGuiCol_HeaderHovered] = {0.10f, 0.55f, 0.82f, 0.9f};
    c[ImGuiCol_HeaderActive] = {0.0f, 0.33f, 0.52f, 1.0f};
    c[ImGuiCol_Separator] = Gray(1.0f, 0.3f);
    c[ImGuiCol_SeparatorHovered] = Color(Palette::kSkyBlue);
    c[ImGuiCol_SeparatorActive] = Color(Palette::kYellow);
    c[ImGuiCol_ResizeGrip] = Color(Palette::kSkyBlue, 0.4f);
    c[ImGuiCol_ResizeGripHovered] = Color(Palette::kSkyBlue, 0.8f);
    c[ImGuiCol_ResizeGripActive] = Color(Palette::kYellow);
    c[ImGuiCol_Tab] = Gray(0.16f);
    c[ImGuiCol_TabHovered] = {0.10f, 0.55f, 0.82f, 1.0f};
    c[ImGuiCol_TabActive] = Color(Palette::kBlue);
    c[ImGuiCol_TabUnfocused] = Gray(0.12f);
    c[ImGuiCol_TabUnfocusedActive] = Gray(0.22f);
    c[ImGuiCol_PlotLines] = Color(Palette::kSkyBlue);
    c[ImGuiCol_PlotLinesHovered] = Color(Palette::kYellow);
    c[ImGuiCol_PlotHistogram] = Color(Palette::kBluishGreen);
    c[ImGuiCol_PlotHistogramHovered] = Color(Palette::kYellow);
    c[ImGuiCol_TextSelectedBg] = Color(Palette::kSkyBlue, 0.45f);
    c[ImGuiCol_NavHighlight] = Color(Palette::kYellow);
    c[ImGuiCol_ModalWindowDimBg] = {0.0f, 0.0f, 0.0f, 0.6f};
}

}  // namespace lh
