// Laying out and drawing the scene's panels and buttons with Dear ImGui, and queueing what the player did.
#include "frontend/desktop/UiPresenter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <glm/geometric.hpp>

#include "frontend/desktop/Palette.h"
#include "frontend/desktop/UiLayer.h"
#include "frontend/input/InputLayer.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Renderable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRect.h"

namespace lh {
namespace {

constexpr float kMargin = 16.0f;           // points between a window and the screen's edge
constexpr float kStackGap = 10.0f;         // points between windows stacked at one anchor
constexpr float kBigButtonHeight = 64.0f;  // points: a thumb-sized target
constexpr float kBigButtonWidth = 200.0f;
constexpr float kButtonHeight = 50.0f;
constexpr float kMinPanelWidth = 300.0f;
constexpr float kWrapWidth = 560.0f;    // points; longer texts wrap
constexpr float kBodyText = 14.0f;      // the texts' size of body text
constexpr float kControlsLine = 26.0f;  // points along the bottom edge the desktop's controls line takes
constexpr float kSideRoom = 320.0f;
constexpr float kPicture =
    64.0f;  // points: a sprite's picture, square   // points a side panel takes at the screen's edge

ImVec4 ToImVec4(const glm::vec4& c) {
    return {c.r, c.g, c.b, c.a};
}

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const glm::vec4& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

template <class T>
T* Live(const SceneObject& object) {
    T* c = object.GetComponent<T>();
    return c != nullptr && c->IsActiveAndEnabled() ? c : nullptr;
}

}  // namespace

glm::vec4 UiPresenter::ReadableOnDark(const glm::vec4& color) {
    // Panels are about 7% grey; 4.5:1 against that needs a relative luminance of about 0.21.
    constexpr float kNeeded = 0.23f;
    glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
    c.a = 1.0f;
    for (int step = 0; step < 20 && Luminance(c) < kNeeded; ++step) c = c + (glm::vec4(1.0f) - c) * 0.15f;
    c.a = 1.0f;
    return c;
}

bool UiPresenter::InReach(const SceneObject& object, const Frame& frame) {
    for (const SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        // A world object: something drawn, or a zone the player walks into.
        if (Live<Renderable>(*at) == nullptr && at->GetComponent<Collider>() == nullptr) continue;
        if (frame.worldPanelRange <= 0.0f) return false;
        // A zone's offer shows to a player stepping into it, not to everyone passing within range. A
        // dialog the zone opened stays while the player is in range, as any other.
        const auto* panel = object.GetComponent<UIPanel>();
        const bool offer = panel == nullptr || !panel->modal;
        if (const auto* zone = at->GetComponent<BoxCollider>(); offer && zone != nullptr && zone->isTrigger) {
            const Vector3 centre = at->Position() + zone->center.Get();
            const glm::vec2 off{std::abs(frame.focus.x - centre.x), std::abs(frame.focus.z - centre.z)};
            const Vector3& size = zone->size;
            const glm::vec2 reach = glm::vec2{size.x, size.z} * 0.5f + Frame::kZoneMargin;
            return off.x <= reach.x && off.y <= reach.y;
        }
        return glm::distance(at->Position(), frame.focus) <= frame.worldPanelRange;
    }
    return true;
}

void UiPresenter::CollectEntries(World& world, const Frame& frame) {
    _entries.clear();
    std::size_t sequence = 0;
    for (Component* c : world.ComponentsOfType(TypeOf<UIPanel>())) {
        if (!c->IsActiveAndEnabled() || !InReach(c->GameObject(), frame)) continue;
        auto* panel = static_cast<UIPanel*>(c);
        _entries.push_back({panel, nullptr, panel->order, sequence++});
    }
    for (Component* c : world.ComponentsOfType(TypeOf<Button>())) {
        if (!c->IsActiveAndEnabled() || !InReach(c->GameObject(), frame)) continue;
        if (c->GameObject().GetComponentInParent<UIPanel>() != nullptr) continue;
        _entries.push_back({nullptr, static_cast<Button*>(c), 0, sequence++});
    }
    // A modal panel covers everything of its own order too, not just what comes before it in the scene.
    const auto modal = [](const Entry& e) { return e.panel != nullptr && e.panel->modal; };
    std::stable_sort(_entries.begin(), _entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (modal(a) != modal(b)) return modal(b);
        return a.sequence < b.sequence;
    });
}

void UiPresenter::Draw(World& world, const Frame& frame) {
    _frame = &frame;
    _stacks.clear();
    _reachable.clear();
    _placed.clear();
    _placedTexts.clear();
    _focusable.clear();
    _cashCounter.reset();
    _windows = 0;
    _hoverFrames = 0;
    CollectEntries(world, frame);

    // Everything before the topmost modal panel lies under its dimming and takes no clicks.
    std::size_t firstAboveDim = 0;
    for (std::size_t k = 0; k < _entries.size(); ++k) {
        if (_entries[k].panel != nullptr && _entries[k].panel->modal) firstAboveDim = k + 1;
    }
    _modalShown = firstAboveDim > 0;
    _dismiss = _modalShown ? FindDismiss(firstAboveDim - 1) : nullptr;
    std::size_t topmostFocus = 0;
    for (std::size_t k = 0; k < _entries.size(); ++k) {
        // A free-layout panel on top takes its presses through the game's pointer, so its dimming must
        // let the mouse through to the game.
        if (_modalShown && k + 1 == firstAboveDim) DrawDim(frame, _entries[k].panel->freeLayout);
        const bool covered = frame.blocked || (_modalShown && k + 1 < firstAboveDim);
        // The focus walks the dialogs from the topmost modal one up; with none up, the titled prompts.
        const UIPanel* panel = _entries[k].panel;
        _focusLayer =
            !covered && (_modalShown || panel == nullptr || !panel->title.empty() ||
                         Live<Button>(panel->GameObject()) != nullptr || InTitledPanel(panel->GameObject()));
        const std::size_t focusBefore = _focusable.size();
        if (panel != nullptr) {
            DrawPanel(*_entries[k].panel, frame, covered);
        } else {
            DrawLooseButton(*_entries[k].looseButton, frame, covered);
        }
        if (_focusable.size() > focusBefore) topmostFocus = focusBefore;
    }
    _focusLayer = false;
    // With no dialog up, a prompt that just came (the station's "Buy parts", then its "Edit PC") takes
    // the focus; a focus that went away starts again on the topmost panel's first button.
    if (!_modalShown) {
        for (Component* item : _focusable) {
            if (_lastFocusable.contains(item)) continue;
            _focus = item;
            break;
        }
    }
    if (std::find(_focusable.begin(), _focusable.end(), _focus) == _focusable.end())
        _focus = !_focusable.empty() ? _focusable[topmostFocus] : nullptr;
    _lastFocusable.clear();
    _lastFocusable.insert(_focusable.begin(), _focusable.end());
    _frame = nullptr;
}

bool UiPresenter::InTitledPanel(const SceneObject& object) {
    for (const SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        if (const auto* panel = Live<UIPanel>(*at); panel != nullptr && !panel->title.empty()) return true;
    }
    return false;
}

void UiPresenter::MoveFocus(int step) {
    if (_focusable.empty()) return;
    const auto n = static_cast<int>(_focusable.size());
    const auto at = std::find(_focusable.begin(), _focusable.end(), _focus);
    int index = at == _focusable.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - _focusable.begin());
    index = ((index + step) % n + n) % n;
    _focus = _focusable[static_cast<std::size_t>(index)];
}

bool UiPresenter::PressFocus() {
    if (auto* button = dynamic_cast<Button*>(_focus); button != nullptr && button->interactable) {
        Queue(input::Press{button->GameObject().Path()}, *button);
        return true;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(_focus); toggle != nullptr && toggle->interactable) {
        Queue(input::SetToggle{toggle->GameObject().Path(), !toggle->isOn}, *toggle);
        return true;
    }
    return false;
}

void UiPresenter::HoverFrame() {
    if (_covered || !ImGui::IsItemHovered()) return;
    // What the mouse points at is framed too, thinner and paler than the keys' frame.
    const ImVec2 from = ImGui::GetItemRectMin();
    const ImVec2 to = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect({from.x - 2.0f, from.y - 2.0f}, {to.x + 2.0f, to.y + 2.0f},
                                        ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 0.9f)), 7.0f, 0, 2.5f);
    ++_hoverFrames;
}

void UiPresenter::FocusItem(Component& item) {
    if (_focusLayer) _focusable.push_back(&item);
    if (&item != _focus) return;
    const ImVec2 from = ImGui::GetItemRectMin();
    const ImVec2 to = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect({from.x - 4.0f, from.y - 4.0f}, {to.x + 4.0f, to.y + 4.0f},
                                        ImGui::GetColorU32(ToImVec4(Palette::kYellow)), 8.0f, 0, 4.0f);
}

float UiPresenter::Fit() const {
    return _layer.Fit();
}

std::optional<glm::vec4> UiPresenter::Placed(const Button* button) const {
    const auto at = _placed.find(button);
    if (at == _placed.end()) return std::nullopt;
    return at->second;
}

std::optional<glm::vec4> UiPresenter::PlacedText(const Text* text) const {
    const auto at = _placedTexts.find(text);
    if (at == _placedTexts.end()) return std::nullopt;
    return at->second;
}

Button* UiPresenter::DismissIn(const SceneObject& object) {
    for (const SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy() || Live<UIPanel>(*child) != nullptr) continue;
        if (auto* button = Live<Button>(*child); button != nullptr && button->interactable) {
            const std::string& name = child->Name();
            if (name == "Close" || name == "Back" || name == "Decline" || name == "Resume") return button;
        }
        if (Button* deeper = DismissIn(*child)) return deeper;
    }
    return nullptr;
}

Button* UiPresenter::FindDismiss(std::size_t first) const {
    for (std::size_t k = _entries.size(); k-- > first;) {
        const UIPanel* panel = _entries[k].panel;
        if (panel == nullptr || panel->freeLayout || !HasContent(panel->GameObject(), true)) continue;
        if (Button* way = DismissIn(panel->GameObject())) return way;
        // A modal dialog with no way out of its own (a task's "Continue") is still the top one.
        if (panel->modal) return nullptr;
    }
    return nullptr;
}

void UiPresenter::RunQueued(InputLayer& inputs) {
    // Taken out first: a press may well lead to another Draw-free change that queues nothing, but the
    // list must not grow while it runs.
    std::vector<std::pair<PlayerInput, Ref<Component>>> queued;
    queued.swap(_queued);
    for (auto& [input, element] : queued) inputs.ApplyTo(input, element.Get());
}

void UiPresenter::DrawDim(const Frame& frame, bool letThrough) {
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({frame.viewport.x, frame.viewport.y});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.55f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##modal-dim", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     (letThrough ? ImGuiWindowFlags_NoInputs : 0));
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

void UiPresenter::PlaceWindow(int anchor, const Frame& frame) {
    const float w = frame.viewport.x;
    const float h = frame.viewport.y;
    const float offset = _stacks[anchor].offset;
    ImVec2 pos;
    ImVec2 pivot;
    switch (static_cast<PanelAnchor>(anchor)) {
        case PanelAnchor::Top:
            pos = {w * 0.5f, kMargin + offset}, pivot = {0.5f, 0.0f};
            break;
        case PanelAnchor::Bottom:
            // Above the strip along the bottom edge where the controls line runs.
            pos = {w * 0.5f, h - kMargin - kControlsLine - offset}, pivot = {0.5f, 1.0f};
            break;
        case PanelAnchor::Left:
            pos = {kMargin, h * 0.5f + offset}, pivot = {0.0f, 0.5f};
            break;
        case PanelAnchor::Right:
            pos = {w - kMargin, h * 0.5f + offset}, pivot = {1.0f, 0.5f};
            break;
        case PanelAnchor::TopLeft:
            pos = {kMargin, kMargin + offset}, pivot = {0.0f, 0.0f};
            break;
        case PanelAnchor::TopRight:
            pos = {w - kMargin, kMargin + offset}, pivot = {1.0f, 0.0f};
            break;
        case PanelAnchor::BottomLeft:
            pos = {kMargin, h - kMargin - offset}, pivot = {0.0f, 1.0f};
            break;
        case PanelAnchor::BottomRight:
            pos = {w - kMargin, h - kMargin - offset}, pivot = {1.0f, 1.0f};
            break;
        case PanelAnchor::Fullscreen:
            pos = {0.0f, 0.0f}, pivot = {0.0f, 0.0f};
            ImGui::SetNextWindowSize({w, h});
            break;
        case PanelAnchor::Center:
        default:
            pos = {w * 0.5f, h * 0.5f}, pivot = {0.5f, 0.5f};
            break;
    }
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always, pivot);
}

void UiPresenter::StackWindow(int anchor, const void* id) {
    const ImVec2 size = ImGui::GetWindowSize();
    _sizes[id] = {size.x, size.y};
    const auto a = static_cast<PanelAnchor>(anchor);
    // Dialogs in the middle cover one another on purpose; everything else stacks.
    if (a == PanelAnchor::Center || a == PanelAnchor::Fullscreen) return;
    _stacks[anchor].offset += size.y + kStackGap;
}

std::string UiPresenter::LabelOf(const Button& button) {
    const SceneObject& object = button.GameObject();
    if (const Text* text = object.GetComponentInChildren<Text>(); text != nullptr && !text->text.empty())
        return text->text;
    if (!button.label.empty()) return button.label;
    return object.Name();
}

std::string UiPresenter::HintFor(const Button& button) const {
    if (_frame == nullptr) return "";
    for (const auto& [b, key] : _frame->keyHints) {
        if (b == &button) return key;
    }
    return "";
}

void UiPresenter::CentreNext(float width) {
    const float avail = ImGui::GetContentRegionAvail().x;
    if (width < avail) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - width) * 0.5f);
}

void UiPresenter::DrawText(const Text& text, bool centred) {
    const bool counter = text.GameObject().CompareTag(kCashCounterTag);
    if (text.text.empty() && !counter) return;
    // A long text steps down in size until it takes two lines at most, never below body text: a
    // heading-sized task line would otherwise fill the top of the screen.
    float wanted = static_cast<float>(std::max(text.fontSize, 6));
    ImFont* font = _layer.FontFor(wanted);
    while (wanted > kBodyText) {
        const float points = font->FontSize * font->Scale;
        if (font->CalcTextSizeA(points, FLT_MAX, kWrapWidth, text.text.c_str()).y <= points * 2.5f) break;
        wanted = std::max(wanted / 1.4f, kBodyText);
        font = _layer.FontFor(wanted);
    }
    ImGui::PushFont(font);
    glm::vec4 colour = ReadableOnDark({text.color.r, text.color.g, text.color.b, 1.0f});
    if (counter) {
        // The counter: a coin before the amount, both flashing gold as coins land.
        const float pulse = _frame != nullptr ? _frame->counterPulse : 0.0f;
        colour = glm::mix(colour, Palette::kYellow, pulse);
        const float size = ImGui::GetFontSize();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 centre{at.x + size * 0.5f, at.y + size * 0.5f};
        const float radius = size * (0.42f + 0.12f * pulse);
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->AddCircleFilled(centre, radius, ImGui::GetColorU32(ToImVec4(Palette::kOrange)));
        draw->AddCircleFilled(centre, radius * 0.78f, ImGui::GetColorU32(ToImVec4(Palette::kYellow)));
        draw->AddText(ImGui::GetFont(), size * 0.7f, {centre.x - size * 0.19f, centre.y - size * 0.36f},
                      ImGui::GetColorU32(ToImVec4(Palette::kOrange)), "$");
        _cashCounter = glm::vec2{centre.x, centre.y};
        ImGui::Dummy({size, size});
        ImGui::SameLine();
    }
    if (centred) CentreNext(ImGui::CalcTextSize(text.text.c_str(), nullptr, false, kWrapWidth).x);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(colour));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kWrapWidth);
    ImGui::TextUnformatted(text.text.c_str());
    ImGui::PopTextWrapPos();
    _placedTexts[&text] = {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x,
                           ImGui::GetItemRectMax().y};
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void UiPresenter::DrawImage(const Image& image, bool centred) {
    const std::string& name = image.GameObject().Name();
    const bool bar = image.fillAmount < 1.0f || name.find("Bar") != std::string::npos ||
                     name.find("Fill") != std::string::npos;
    const float width = std::max(ImGui::GetContentRegionAvail().x, 220.0f);
    ImVec2 size{width, 8.0f};
    if (bar) size.y = 22.0f;
    if (!image.sprite.empty()) size = {kPicture, kPicture};
    if (centred) CentreNext(size.x);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 fill = ImGui::GetColorU32(ImVec4(image.color.r, image.color.g, image.color.b, 1.0f));
    if (bar) {
        draw->AddRectFilled(at, {at.x + size.x, at.y + size.y},
                            ImGui::GetColorU32(ImVec4(0.2f, 0.2f, 0.22f, 1.0f)), 4.0f);
        const float share = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (share > 0.0f) draw->AddRectFilled(at, {at.x + size.x * share, at.y + size.y}, fill, 4.0f);
        draw->AddRect(at, {at.x + size.x, at.y + size.y}, ImGui::GetColorU32(ImVec4(1, 1, 1, 0.35f)), 4.0f);
    } else if (const unsigned int picture = !image.sprite.empty() && _sprites ? _sprites(image.sprite) : 0U;
               picture != 0) {
        draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(picture)), at,
                       {at.x + size.x, at.y + size.y}, {0.0f, 1.0f}, {1.0f, 0.0f}, fill);
    } else if (!image.sprite.empty()) {
        // A sprite no picture answers to: a tile in the image's colour with the picture's initial, or a
        // question mark on the picture of a part not chosen yet (its initial would only say "part").
        draw->AddRectFilled(at, {at.x + size.x, at.y + size.y}, fill, 8.0f);
        const char initial[2] = {TileMark(image.sprite), 0};
        ImGui::PushFont(_layer.FontFor(kPicture * 0.5f));
        const ImVec2 t = ImGui::CalcTextSize(initial);
        draw->AddText({at.x + (size.x - t.x) * 0.5f, at.y + (size.y - t.y) * 0.5f},
                      ImGui::GetColorU32(ImVec4(0, 0, 0, 0.8f)), initial);
        ImGui::PopFont();
    } else {
        draw->AddRectFilled(at, {at.x + size.x, at.y + size.y}, fill, 3.0f);
    }
    ImGui::Dummy(size);
    if (!image.sprite.empty() && !bar && InPictureSet(image)) {
        // In a set of pictures (a PC's parts) each is named beside it, so two that look alike still
        // read apart; the slot's own name goes first where the picture doesn't say it ("Table: unknown").
        std::string caption = SpriteCaption(image.sprite);
        const std::string& slot = image.GameObject().Name();
        const auto lower = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        if (lower(caption).rfind(lower(slot), 0) != 0) caption = slot + ": " + lower(caption);
        ImGui::SameLine();
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (size.y - ImGui::GetTextLineHeight()) * 0.5f);
        ImGui::TextUnformatted(caption.c_str());
    }
}

bool UiPresenter::InPictureSet(const Image& image) {
    const SceneObject* parent = image.GameObject().Parent();
    if (parent == nullptr) return false;
    int pictures = 0;
    for (const SceneObject* sibling : parent->Children()) {
        const auto* other = Live<Image>(*sibling);
        if (other != nullptr && !other->sprite.empty() && Live<Button>(*sibling) == nullptr) ++pictures;
    }
    return pictures >= 2;
}

char UiPresenter::TileMark(const std::string& sprite) {
    if (sprite.empty()) return ' ';
    std::string caption = SpriteCaption(sprite);
    for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (caption == "unknown") return '?';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(sprite[0])));
}

std::string UiPresenter::SpriteCaption(const std::string& sprite) {
    // "part_table_2" reads "Table 3": the family word dropped, counted from one.
    std::string words = sprite;
    if (const auto cut = words.find('_'); cut != std::string::npos && cut + 1 < words.size())
        words = words.substr(cut + 1);
    std::replace(words.begin(), words.end(), '_', ' ');
    if (const auto space = words.rfind(' '); space != std::string::npos) {
        const std::string tail = words.substr(space + 1);
        if (!tail.empty() && tail.size() < 4 &&
            std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            words = words.substr(0, space + 1) + std::to_string(std::stoi(tail) + 1);
    }
    if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

std::string UiPresenter::ShownLabel(const Button& button) const {
    std::string label = LabelOf(button);
    // A button showing a picture (a part in the shop) is named after it, before its own words.
    if (const auto* image = Live<Image>(button.GameObject()); image != nullptr && !image->sprite.empty())
        label = SpriteCaption(image->sprite) + "   " + label;
    std::string hint = HintFor(button);
    if (hint.empty() && &button == _dismiss && _frame != nullptr) hint = _frame->dismissHint;
    if (hint.empty() && &button == _focus && _frame != nullptr) hint = _frame->focusHint;
    if (!hint.empty()) label += "   [" + hint + "]";
    return label;
}

ImVec2 UiPresenter::ButtonSize(const Button& button, bool big) const {
    const ImVec2 text = ImGui::CalcTextSize(ShownLabel(button).c_str());
    const ImGuiStyle& style = ImGui::GetStyle();
    return {std::max(text.x + style.FramePadding.x * 2.0f, big ? kBigButtonWidth : 160.0f),
            big ? kBigButtonHeight : kButtonHeight};
}

void UiPresenter::DrawButton(Button& button, bool centred, bool big) {
    const std::string label = ShownLabel(button);
    const ImVec2 size = ButtonSize(button, big);
    if (centred) CentreNext(size.x);
    const bool pressable = button.interactable;
    // A button whose image is tinted away from white is the marked one (the open tab, the chosen
    // part): it takes that tint and a bright edge, so the choice reads at a glance.
    const Image* tint = Live<Image>(button.GameObject());
    const bool marked = pressable && tint != nullptr &&
                        (tint->color.r < 0.95f || tint->color.g < 0.95f || tint->color.b < 0.95f);
    if (marked) {
        const glm::vec4 c{tint->color.r, tint->color.g, tint->color.b, 1.0f};
        ImGui::PushStyleColor(ImGuiCol_Button, ToImVec4(glm::mix(glm::vec4(0, 0, 0, 1), c, 0.45f)));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToImVec4(glm::mix(glm::vec4(0, 0, 0, 1), c, 0.6f)));
        ImGui::PushStyleColor(ImGuiCol_Border, ToImVec4(ReadableOnDark(c)));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 3.0f);
    }
    if (!pressable) {
        // Greyed out, but still readable: the label stays above 4.5:1 on the grey.
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.26f, 0.27f, 0.29f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.26f, 0.27f, 0.29f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.26f, 0.27f, 0.29f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.80f, 0.80f, 0.80f, 1.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
        ImGui::BeginDisabled();
    }
    ImGui::PushID(&button);
    const bool clicked = ImGui::Button(label.c_str(), size);
    ImGui::PopID();
    const ImVec2 from = ImGui::GetItemRectMin();
    const ImVec2 to = ImGui::GetItemRectMax();
    _placed[&button] = {from.x, from.y, to.x, to.y};
    if (pressable) HoverFrame();
    // The hub's shared buttons have keys of their own and stay out of the focus.
    if (pressable && HintFor(button).empty()) FocusItem(button);
    if (!pressable) {
        ImGui::EndDisabled();
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(4);
    }
    if (marked) {
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(3);
    }
    if (!_covered) _reachable.insert(&button);
    if (clicked && !_covered) Queue(input::Press{button.GameObject().Path()}, button);
    if (auto* events = Live<PointerEvents>(button.GameObject())) FeedPointer(*events);
}

void UiPresenter::FeedPointer(PointerEvents& events) {
    if (_covered) return;
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const bool wasHovered = _hovered.contains(&events);
    const std::string path = events.GameObject().Path();
    auto queue = [&](PointerEventKind kind, Vector2 at = Vector2(0.0f)) {
        Queue(input::ElementPointer{path, kind, at}, events);
    };
    if (hovered && !wasHovered) {
        _hovered.insert(&events);
        queue(PointerEventKind::Enter);
    } else if (!hovered && wasHovered) {
        _hovered.erase(&events);
        queue(PointerEventKind::Exit);
    }
    if (ImGui::IsItemActivated()) queue(PointerEventKind::Down);
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        const ImVec2 m = ImGui::GetMousePos();
        queue(PointerEventKind::Drag, Vector2(m.x, m.y));
    }
    // Letting go ends a drag in progress too.
    if (ImGui::IsItemDeactivated()) queue(PointerEventKind::Up);
}

bool UiPresenter::DrawWidgets(const SceneObject& object, bool centred, bool isPanelRoot) {
    bool usedSubtree = false;
    ImGui::PushID(&object);
    if (auto* button = Live<Button>(object)) {
        // A button that carries a picture (a part in the shop) shows it above its label.
        if (const auto* image = Live<Image>(object);
            image != nullptr && !image->sprite.empty() && _sprites && _sprites(image->sprite) != 0)
            DrawImage(*image, centred);
        DrawButton(*button, centred, isPanelRoot);
        usedSubtree = true;
    } else if (auto* toggle = Live<Toggle>(object)) {
        const Text* label = object.GetComponentInChildren<Text>();
        std::string name = label != nullptr && !label->text.empty() ? label->text : object.Name();
        bool on = toggle->isOn;
        if (!toggle->interactable) ImGui::BeginDisabled();
        if (centred) CentreNext(ImGui::CalcTextSize(name.c_str()).x + ImGui::GetFrameHeight() * 1.5f);
        const bool flipped = ImGui::Checkbox(name.c_str(), &on);
        if (toggle->interactable) {
            HoverFrame();
            FocusItem(*toggle);
        }
        if (flipped && !_covered) {
            Queue(input::SetToggle{object.Path(), !toggle->isOn}, *toggle);
        }
        if (!toggle->interactable) ImGui::EndDisabled();
        usedSubtree = true;
    } else {
        if (auto* text = Live<Text>(object)) DrawText(*text, centred);
        // An image on the panel's own object is its backdrop, which the window already draws.
        if (auto* image = Live<Image>(object); image != nullptr && !isPanelRoot) DrawImage(*image, centred);
        if (auto* slider = Live<Slider>(object)) {
            const Text* label = object.GetComponentInChildren<Text>();
            const std::string name = label != nullptr && !label->text.empty() ? label->text : object.Name();
            if (!slider->interactable) ImGui::BeginDisabled();
            ImGui::TextUnformatted(name.c_str());
            ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 260.0f));
            bool changed = false;
            float value = slider->value;
            if (slider->wholeNumbers) {
                int whole = static_cast<int>(std::lround(value));
                changed =
                    ImGui::SliderInt("##slider", &whole, static_cast<int>(std::lround(slider->minValue)),
                                     static_cast<int>(std::lround(slider->maxValue)));
                value = static_cast<float>(whole);
            } else {
                changed = ImGui::SliderFloat("##slider", &value, slider->minValue, slider->maxValue, "%.2f");
            }
            if (changed && !_covered) {
                Queue(input::Slide{object.Path(), value}, *slider);
            }
            if (!slider->interactable) ImGui::EndDisabled();
            usedSubtree = true;
        }
        if (auto* field = Live<InputField>(object)) {
            std::string text = field->text;
            if (!field->interactable) ImGui::BeginDisabled();
            ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 260.0f));
            // A field without a placeholder says what it is for by its object's name ("CafeName").
            const std::string& hint = field->placeholder.empty() ? object.Name() : field->placeholder;
            const bool changed = ImGui::InputTextWithHint("##field", hint.c_str(), &text);
            const bool ended = ImGui::IsItemDeactivatedAfterEdit();
            if (!field->interactable) ImGui::EndDisabled();
            if (!_covered && (changed || ended)) {
                Queue(input::EnterText{object.Path(), text, ended}, *field);
            }
            usedSubtree = true;
        }
        if (auto* events = Live<PointerEvents>(object)) {
            // Something to grab even when the object draws nothing else.
            if (Live<Image>(object) == nullptr && Live<Text>(object) == nullptr) ImGui::Dummy({48.0f, 48.0f});
            FeedPointer(*events);
        }
    }
    ImGui::PopID();
    return usedSubtree;
}

void UiPresenter::DrawChildren(const SceneObject& object, bool centred) {
    for (const SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (const auto* nested = child->GetComponent<UIPanel>();
            nested != nullptr && nested->IsActiveAndEnabled())
            continue;
        if (IsRow(*child, centred)) {
            DrawRow(*child, centred);
        } else if (!DrawWidgets(*child, centred, false)) {
            DrawChildren(*child, centred);
        }
    }
}

bool UiPresenter::IsRow(const SceneObject& object, bool centred) {
    if (Live<Text>(object) || Live<Button>(object) || Live<Toggle>(object) || Live<Slider>(object) ||
        Live<InputField>(object) || Live<Image>(object) || Live<PointerEvents>(object))
        return false;
    int items = 0;
    for (const SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (Live<UIPanel>(*child) != nullptr) return false;
        const bool button = Live<Button>(*child) != nullptr;
        const bool text = Live<Text>(*child) != nullptr && child->ChildCount() == 0;
        if (!(text || ((button || RowPicture(*child) != nullptr) && centred))) return false;
        ++items;
    }
    return items >= 2;
}

const Image* UiPresenter::RowPicture(const SceneObject& item) {
    // A picture, or a slot holding its one shown picture (a station's part of each kind).
    if (const auto* image = Live<Image>(item); image != nullptr && !image->sprite.empty())
        return Live<Button>(item) == nullptr ? image : nullptr;
    if (Live<Button>(item) || Live<Text>(item)) return nullptr;
    const Image* shown = nullptr;
    for (const SceneObject* child : item.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (shown != nullptr || child->ChildCount() > 0) return nullptr;
        shown = Live<Image>(*child);
        if (shown == nullptr || shown->sprite.empty()) return nullptr;
    }
    return shown;
}

float UiPresenter::RowItemWidth(const SceneObject& item) const {
    if (const auto* button = Live<Button>(item)) return ButtonSize(*button, false).x;
    if (RowPicture(item) != nullptr) return kPicture;
    const auto* text = Live<Text>(item);
    if (text == nullptr || text->text.empty()) return 0.0f;
    ImFont* font = _layer.FontFor(static_cast<float>(std::max(text->fontSize, 6)));
    ImGui::PushFont(font);
    const float width = ImGui::CalcTextSize(text->text.c_str()).x;
    ImGui::PopFont();
    return width;
}

float UiPresenter::RowItemHeight(const SceneObject& item) const {
    if (const auto* button = Live<Button>(item)) {
        // A button carrying a picture stands under it: a block of two.
        if (const auto* image = Live<Image>(item); image != nullptr && !image->sprite.empty()) return 0.0f;
        return ButtonSize(*button, false).y;
    }
    if (RowPicture(item) != nullptr) return kPicture;
    const auto* text = Live<Text>(item);
    if (text == nullptr || text->text.empty()) return 0.0f;
    ImGui::PushFont(_layer.FontFor(static_cast<float>(std::max(text->fontSize, 6))));
    const float height = ImGui::GetTextLineHeight();
    ImGui::PopFont();
    return height;
}

void UiPresenter::DrawRow(const SceneObject& object, bool centred) {
    const float gap = ImGui::GetStyle().ItemSpacing.x * 2.0f;
    // Side panels (the shop's "This PC") keep their strips at the screen's edges free.
    const float room =
        _frame != nullptr ? std::max(_frame->viewport.x - 2.0f * kSideRoom, kWrapWidth) : kWrapWidth;
    std::vector<const SceneObject*> items;
    for (const SceneObject* child : object.Children()) {
        if (child->ActiveInHierarchy() && RowItemWidth(*child) > 0.0f) items.push_back(child);
    }
    // Lines as wide as the room allows, each centred on its own in a centred dialog.
    std::size_t from = 0;
    while (from < items.size()) {
        float width = RowItemWidth(*items[from]);
        std::size_t to = from + 1;
        while (to < items.size() && width + gap + RowItemWidth(*items[to]) <= room)
            width += gap + RowItemWidth(*items[to++]);
        if (centred) CentreNext(width);
        // Words and buttons of one line share its middle, so a label stands level with the amount or
        // the button beside it; a line holding a block of several (a picture over its button) keeps
        // its tops level instead.
        float tallest = 0.0f;
        bool level = true;
        for (std::size_t k = from; k < to; ++k) {
            const float height = RowItemHeight(*items[k]);
            level = level && height > 0.0f;
            tallest = std::max(tallest, height);
        }
        for (std::size_t k = from; k < to; ++k) {
            if (k > from) ImGui::SameLine(0.0f, gap);
            // One item is one block (a part's picture over its button), so the next stands beside all
            // of it rather than beside its last line.
            ImGui::BeginGroup();
            if (level)
                ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (tallest - RowItemHeight(*items[k])) * 0.5f);
            if (!DrawWidgets(*items[k], false, false)) DrawChildren(*items[k], false);
            ImGui::EndGroup();
        }
        from = to;
    }
}

bool UiPresenter::HasContent(const SceneObject& object, bool isPanelRoot) {
    if (const auto* text = Live<Text>(object); text != nullptr && !text->text.empty()) return true;
    if (Live<Button>(object) || Live<Toggle>(object) || Live<Slider>(object) || Live<InputField>(object) ||
        Live<PointerEvents>(object) || (!isPanelRoot && Live<Image>(object)))
        return true;
    for (const SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy() || Live<UIPanel>(*child) != nullptr) continue;
        if (HasContent(*child, false)) return true;
    }
    return false;
}

void UiPresenter::DrawFreePanel(UIPanel& panel, const Frame& frame) {
    // A full-screen window that takes no input: the game's own pointer handles presses and drags.
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({frame.viewport.x, frame.viewport.y});
    char id[64];
    std::snprintf(id, sizeof id, "###free%p", static_cast<const void*>(&panel));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ++_windows;
    DrawFreeElement(panel.GameObject(), frame, panel.worldCamera.Get() != nullptr);
    ImGui::End();
}

void UiPresenter::DrawFreeElement(const SceneObject& object, const Frame& frame, bool inWorld) {
    if (!object.ActiveSelf()) return;
    if (const auto* rect = Live<UIRect>(object)) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const glm::vec2 centre = rect->ScreenCentre(frame.viewport);
        const glm::vec2 half = rect->ScreenSize(frame.viewport) * 0.5f;
        const ImVec2 from{centre.x - half.x, centre.y - half.y};
        const ImVec2 to{centre.x + half.x, centre.y + half.y};
        // On a board seen through a camera the world draws the pieces; only words go on top.
        if (const auto* image = Live<Image>(object); image != nullptr && !inWorld) {
            draw->AddRectFilled(
                from, to,
                ImGui::GetColorU32(ImVec4(image->color.r, image->color.g, image->color.b, image->color.a)),
                6.0f);
        }
        if (const auto* button = Live<Button>(object)) {
            // Only a label the scene gave: on a placed element the object's name is not for the player.
            const std::string& label = button->label;
            if (Live<Image>(object) == nullptr && !inWorld)
                draw->AddRectFilled(from, to, ImGui::GetColorU32(ImVec4(0.26f, 0.27f, 0.29f, 1.0f)), 6.0f);
            const bool ownText = object.ChildCount() > 0 && object.Child(0)->GetComponent<Text>() != nullptr;
            if (!ownText && !label.empty()) {
                ImFont* font = _layer.FontFor(22.0f);
                const float points = font->FontSize * font->Scale;
                const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0.0f, label.c_str());
                draw->AddText(font, points, {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f},
                              ImGui::GetColorU32(ImVec4(1, 1, 1, 1)), label.c_str());
            }
        }
        if (const auto* text = Live<Text>(object); text != nullptr && !text->text.empty()) {
            ImFont* font = _layer.FontFor(static_cast<float>(std::max(text->fontSize, 6)));
            const float points = font->FontSize * font->Scale;
            const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0.0f, text->text.c_str());
            draw->AddText(
                font, points, {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f},
                ImGui::GetColorU32(ImVec4(text->color.r, text->color.g, text->color.b, text->color.a)),
                text->text.c_str());
        }
    }
    for (const SceneObject* child : object.Children()) DrawFreeElement(*child, frame, inWorld);
}

void UiPresenter::DrawPanel(UIPanel& panel, const Frame& frame, bool covered) {
    if (panel.freeLayout) {
        DrawFreePanel(panel, frame);
        return;
    }
    const SceneObject& object = panel.GameObject();
    // A banner with no line in it yet shows nothing rather than an empty box.
    if (!HasContent(object, true)) return;
    // Under a dialog's dimming a banner along the top can't be read, and would only push the dialog's
    // own top-anchored parts (the shop's receipt) down and out of the window: it waits for the dialog.
    if (covered && !panel.modal && panel.anchor == PanelAnchor::Top) return;
    _covered = covered;
    const int anchor = static_cast<int>(panel.anchor);
    const auto* ownButton = Live<Button>(object);
    const bool fullscreen = panel.anchor == PanelAnchor::Fullscreen;
    PlaceWindow(anchor, frame);

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoFocusOnAppearing;
    flags |= ImGuiWindowFlags_NoResize;
    if (!fullscreen) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    // A full-screen panel is a screen of its own (the splash), not a dialog: no title bar.
    if (panel.title.empty() || ownButton != nullptr || fullscreen) flags |= ImGuiWindowFlags_NoTitleBar;
    if (ownButton != nullptr) flags |= ImGuiWindowFlags_NoBackground;
    if (covered) flags |= ImGuiWindowFlags_NoInputs;
    if (!panel.title.empty() && ownButton == nullptr && !fullscreen)
        ImGui::SetNextWindowSizeConstraints({kMinPanelWidth, 0.0f},
                                            {frame.viewport.x * 0.9f, frame.viewport.y * 0.9f});

    char id[64];
    std::snprintf(id, sizeof id, "###panel%p", static_cast<const void*>(&panel));
    const std::string name = panel.title + id;
    // Title bars look the same whichever panel was clicked last.
    ImGui::PushStyleColor(ImGuiCol_TitleBg, ImGui::GetStyleColorVec4(ImGuiCol_TitleBgActive));
    if (ownButton != nullptr) ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ++_windows;
    if (ownButton != nullptr) {
        DrawWidgets(object, false, true);
    } else {
        if (fullscreen) {
            // Centre the whole column on the screen, by the height it took last frame.
            const auto last = _sizes.find(&object);
            if (last != _sizes.end())
                ImGui::SetCursorPosY(std::max(0.0f, (frame.viewport.y - last->second.y) * 0.5f));
        }
        const float top = ImGui::GetCursorPosY();
        // Screens and dialogs in the middle (or along the top) read best centred; side panels line up
        // on their edge.
        const bool centred =
            fullscreen || panel.anchor == PanelAnchor::Center || panel.anchor == PanelAnchor::Top;
        DrawWidgets(object, centred, true);
        DrawChildren(object, centred);
        if (fullscreen) _sizes[&object] = {0.0f, ImGui::GetCursorPosY() - top};
    }
    StackWindow(anchor, &panel);
    ImGui::End();
    if (ownButton != nullptr) ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    _covered = false;
}

void UiPresenter::DrawLooseButton(Button& button, const Frame& frame, bool covered) {
    _covered = covered;
    const int anchor = static_cast<int>(PanelAnchor::BottomRight);
    PlaceWindow(anchor, frame);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoMove;
    if (covered) flags |= ImGuiWindowFlags_NoInputs;
    char id[64];
    std::snprintf(id, sizeof id, "##button%p", static_cast<const void*>(&button));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::Begin(id, nullptr, flags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ++_windows;
    DrawWidgets(button.GameObject(), false, true);
    StackWindow(anchor, &button);
    ImGui::End();
    ImGui::PopStyleVar();
    _covered = false;
}

}  // namespace lh
