// The game's interface drawn with Dear ImGui, straight from the UI components in the world.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "frontend/input/PlayerInput.h"
#include "platform/core/Object.h"

struct ImVec2;

namespace lh {

class Button;
class Component;
class Image;
class InputLayer;
class PointerEvents;
class SceneObject;
class Text;
class UIPanel;
class UiLayer;
class World;

// Draws whatever interface the scene has, with no knowledge of particular panels, so panels the game
// gains later show up without changes here. Each shown UIPanel becomes a window placed by its anchor
// (panels sharing an anchor stack instead of overlapping), drawn in `order`, with its Texts, Images
// (bars when partly filled), Buttons, Toggles, Sliders and InputFields laid out top to bottom in child
// order; a panel nested in another is a window of its own. A panel that hangs under a thing drawn in
// the world (an offer over a pedestal) belongs to it and shows only while the player is within
// Frame::worldPanelRange of it, or, for an offer (not modal) on a trigger zone, within Frame::kZoneMargin
// of the zone; none shows with a range of 0 (a showcase shot). A modal panel dims and blocks everything
// under it. Buttons outside any panel (the hub's shared action and door buttons) stack large in the
// bottom-right corner, within thumb reach on a touch screen. The cash counter (the Text on the object
// tagged kCashCounterTag) gets a coin.
//
// A free-layout panel is drawn element by element where its UIRects say (on a world board only its
// texts: the pieces are drawn in the world); its presses and drags go through the game's own pointer.
//
// Nothing the player does is run while the interface is drawn: presses, toggles, slides, typing and
// pointer events are queued and run by RunQueued, so the world never changes under the walk.
class UiPresenter {
  public:
    // The tag of the object whose Text is the cash counter.
    static constexpr std::string_view kCashCounterTag = "CashCounter";

    // Where an image's sprite name becomes a picture: a GL texture (rows bottom first), or 0 for none.
    using SpriteSource = std::function<unsigned int(std::string_view sprite)>;
    // Images whose sprite the source answers show that picture, tinted by their colour.
    void SetSpriteSource(SpriteSource source) { _sprites = std::move(source); }

    // What one frame's interface needs besides the world.
    struct Frame {
        glm::vec2 viewport{1280.0f, 720.0f};  // window points
        float counterPulse = 0.0f;            // 0..1, coins just reached the cash counter
        // Keys shown on the buttons they press ("E").
        std::vector<std::pair<const Button*, std::string>> keyHints;
        // Something covers the whole interface (an ad): draw it, but take no clicks.
        bool blocked = false;
        // Where the player is; panels that belong to a thing in the world show only near it.
        glm::vec3 focus{0.0f};
        float worldPanelRange = 6.0f;               // m
        static constexpr float kZoneMargin = 1.0f;  // m a zone's offer reaches beyond its edges
        // The key shown on the topmost dialog's way out ("Esc").
        std::string dismissHint;
        // The key shown on the focused button ("Enter").
        std::string focusHint;
    };

    // Fonts and scale come from the layer the interface is drawn into.
    explicit UiPresenter(const UiLayer& layer) : _layer(layer) {}

    // Draws every shown panel and loose button; call between UiLayer::BeginFrame and EndFrame.
    void Draw(World& world, const Frame& frame);
    // Hands what the player did in the last Draw to the game, in the order it was done.
    void RunQueued(InputLayer& inputs);

    // Where the cash counter was last drawn (its coin's centre, window points), for coins
    // flying to it; empty when it wasn't.
    std::optional<glm::vec2> CashCounter() const { return _cashCounter; }
    // True when the button was drawn in the last Draw and nothing modal covered it.
    bool Reachable(const Button* button) const { return _reachable.contains(button); }
    // Keyboard and pad focus among the buttons and toggles of the topmost dialog (or, with none up, of
    // the titled prompts and the buttons no key presses), in the order they are drawn. The focused button
    // wears a bright frame. Moves the focus by `step` buttons, wrapping round.
    void MoveFocus(int step);
    // Presses the focused button (or flips the focused toggle), as a click would (queued like one);
    // false when nothing is focused.
    bool PressFocus();
    // The focused button, or null.
    const Component* Focused() const { return _focus; }
    // The buttons the focus walks through, as the last Draw found them.
    const std::vector<Component*>& Focusable() const { return _focusable; }

    // Where the button was drawn in the last Draw (left, top, right, bottom in interface points),
    // or empty when it wasn't.
    std::optional<glm::vec4> Placed(const Button* button) const;
    // The same for a text drawn by the last Draw.
    std::optional<glm::vec4> PlacedText(const Text* text) const;
    // Interface points to window pixels (the layer's fit to the window).
    float Fit() const;
    // True when the last Draw showed a modal panel.
    bool ModalShown() const { return _modalShown; }
    // The way out of the topmost dialog the last Draw showed, for Esc and the pad's B: among the
    // panels from the topmost modal one up, the highest one's button named Close, Back, Decline or
    // Resume. Null when no modal panel is up or the top dialog has no way out.
    Button* DismissButton() const { return _dismiss; }
    // Windows the last Draw made for panels and loose buttons.
    int WindowsDrawn() const { return _windows; }
    // Buttons and toggles the last Draw framed for the mouse over them.
    int HoverFramesDrawn() const { return _hoverFrames; }

    // A colour made light enough to read on the interface's near-black panels (contrast of 4.5:1 or
    // more), keeping its hue where it can.
    static glm::vec4 ReadableOnDark(const glm::vec4& color);

  private:
    // One window to draw: a panel, or a button outside every panel.
    struct Entry {
        UIPanel* panel = nullptr;
        Button* looseButton = nullptr;
        int order = 0;
        std::size_t sequence = 0;  // creation order, to keep the sort stable
    };
    // Per-anchor stacking offsets while the frame's windows are placed, in window points.
    struct Stack {
        float offset = 0.0f;
    };

    void CollectEntries(World& world, const Frame& frame);
    // False for a panel or button that belongs to a thing in the world too far from the player.
    static bool InReach(const SceneObject& object, const Frame& frame);
    // Dims the screen under the topmost modal panel; with `letThrough` the mouse passes to the game.
    void DrawDim(const Frame& frame, bool letThrough);
    void DrawPanel(UIPanel& panel, const Frame& frame, bool covered);
    // A free-layout panel: each element at its place, drawn over the others in child order.
    void DrawFreePanel(UIPanel& panel, const Frame& frame);
    void DrawFreeElement(const SceneObject& object, const Frame& frame, bool inWorld);
    void DrawLooseButton(Button& button, const Frame& frame, bool covered);
    // Places the next window by the anchor, below (or above) what already stands there.
    void PlaceWindow(int anchor, const Frame& frame);
    // Notes the size of the window just drawn at an anchor for the next one to stack against.
    void StackWindow(int anchor, const void* id);
    // Frames the item just drawn when it has the focus, and offers it to the focus.
    void FocusItem(Component& item);
    // Frames the item just drawn while the mouse is over it, unless it lies under a dialog's dimming.
    void HoverFrame();
    // Draws an object's subtree in child order; nested panels are skipped (they draw on their own).
    void DrawChildren(const SceneObject& object, bool centred);
    // A plain object whose children are all single texts or buttons reads as one line (a label and
    // its value, a row of tabs); buttons line up only in centred dialogs, side panels keep a column.
    static bool IsRow(const SceneObject& object, bool centred);
    // The picture a row item shows: its own sprite, or the one shown picture of a slot object.
    static const Image* RowPicture(const SceneObject& item);
    // Draws a row's children side by side, wrapping to a new line where the window runs out.
    void DrawRow(const SceneObject& object, bool centred);
    // The width one of a row's children takes, window points.
    float RowItemWidth(const SceneObject& item) const;
    // The height one of a row's children takes, or 0 for a block of several whose height isn't known.
    float RowItemHeight(const SceneObject& item) const;
    // The topmost dialog's way out among the entries from `first` on, or null.
    Button* FindDismiss(std::size_t first) const;
    static Button* DismissIn(const SceneObject& object);
    // True when a panel above the object has a title (a dialog nested in another).
    static bool InTitledPanel(const SceneObject& object);
    // Draws the widgets on one object; returns true when they used its subtree up (a button's label).
    bool DrawWidgets(const SceneObject& object, bool centred, bool isPanelRoot);
    void DrawText(const Text& text, bool centred);
    void DrawImage(const Image& image, bool centred);
    void DrawButton(Button& button, bool centred, bool big);
    // Keeps an input made on an element for RunQueued.
    void Queue(PlayerInput input, Component& element) {
        _queued.emplace_back(std::move(input), Ref<Component>(&element));
    }
    // Sends the item just drawn's hover, press and drag to the object's PointerEvents.
    void FeedPointer(PointerEvents& events);
    // True when the object's subtree (nested panels aside) would draw anything.
    static bool HasContent(const SceneObject& object, bool isPanelRoot);
    // The label a button shows: its first child Text, its own label, or its object's name.
    static std::string LabelOf(const Button& button);
    std::string HintFor(const Button& button) const;
    // The size a button is drawn at.
    ImVec2 ButtonSize(const Button& button, bool big) const;
    // True when the image is one of several pictures side by side (not a button's).
    static bool InPictureSet(const Image& image);
    // A sprite's name as a player reads it ("part_table_2" is "Table 3").
    static std::string SpriteCaption(const std::string& sprite);
    // The mark on a picture's stand-in tile: "?" for a part not chosen yet, else the sprite's initial.
    static char TileMark(const std::string& sprite);
    // The label with its key hint, as the button shows it.
    std::string ShownLabel(const Button& button) const;
    // Sets the cursor so an item of that width is centred in the window.
    static void CentreNext(float width);

    const UiLayer& _layer;
    const Frame* _frame = nullptr;
    bool _covered = false;  // the window being drawn is under a modal panel
    std::vector<Entry> _entries;
    // The inputs of the last Draw, each with the element it was made on.
    std::vector<std::pair<PlayerInput, Ref<Component>>> _queued;
    std::unordered_map<const void*, glm::vec2> _sizes;  // last size of each window
    std::unordered_map<int, Stack> _stacks;
    std::unordered_set<const Button*> _reachable;
    std::unordered_map<const Button*, glm::vec4> _placed;
    std::unordered_map<const Text*, glm::vec4> _placedTexts;
    std::unordered_set<const PointerEvents*> _hovered;
    std::optional<glm::vec2> _cashCounter;
    bool _modalShown = false;
    Button* _dismiss = nullptr;
    Component* _focus = nullptr;                          // a button or toggle, kept while it stays focusable
    std::vector<Component*> _focusable;                   // this Draw's
    std::unordered_set<const Component*> _lastFocusable;  // the Draw before's
    bool _focusLayer = false;  // the panel being drawn belongs to the focus's layer
    int _windows = 0;
    int _hoverFrames = 0;
    SpriteSource _sprites;
};

}  // namespace lh
