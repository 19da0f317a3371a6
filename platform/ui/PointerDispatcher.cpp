// Pointer hit-testing and event delivery on free-layout panels.
#include "platform/ui/PointerDispatcher.h"

#include <algorithm>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRect.h"

namespace lh {

namespace {

template <class T>
T* LiveOn(const SceneObject& o) {
    auto* c = o.GetComponent<T>();
    return c != nullptr && c->IsActiveAndEnabled() ? c : nullptr;
}

bool CatchesPointer(const SceneObject& o) {
    if (LiveOn<UIRect>(o) == nullptr) return false;
    if (const Image* image = LiveOn<Image>(o); image != nullptr && image->raycastTarget) return true;
    return LiveOn<Button>(o) != nullptr;
}

// The topmost element of a panel's subtree under the point: later children draw over earlier ones,
// and children over their parent.
SceneObject* HitBelow(SceneObject& o, const Vector2& at, const Vector2& viewport) {
    if (!o.ActiveSelf()) return nullptr;
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (SceneObject* hit = HitBelow(**it, at, viewport)) return hit;
    }
    if (CatchesPointer(o) && o.GetComponent<UIRect>()->Contains(at, viewport)) return &o;
    return nullptr;
}

// The nearest live component of the type at or above the element, within its panel.
template <class T>
T* NearestOnPanel(SceneObject* element) {
    for (SceneObject* at = element; at != nullptr; at = at->Parent()) {
        if (T* c = LiveOn<T>(*at)) return c;
        if (auto* panel = at->GetComponent<UIPanel>(); panel != nullptr && panel->freeLayout) break;
    }
    return nullptr;
}

}  // namespace

SceneObject* PointerDispatcher::HitTest(const World& world, const Vector2& screenPoint,
                                        const Vector2& viewport) {
    // Walked from the top: highest order first and, among equals, the one made last.
    std::vector<UIPanel*> panels;
    const auto& all = world.ComponentsOfType(TypeOf<UIPanel>());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto* panel = static_cast<UIPanel*>(*it);
        if (panel->IsActiveAndEnabled() && panel->freeLayout) panels.push_back(panel);
    }
    std::stable_sort(panels.begin(), panels.end(),
                     [](const UIPanel* a, const UIPanel* b) { return a->order > b->order; });
    for (UIPanel* panel : panels) {
        if (SceneObject* hit = HitBelow(panel->GameObject(), screenPoint, viewport)) return hit;
    }
    return nullptr;
}

void PointerDispatcher::EarlyUpdate(World& world) {
    auto* state = world.GetService<PointerState>();
    if (state == nullptr) return;
    const Vector2 at = state->Position();
    const Vector2 viewport = state->Viewport();
    if (state->PrimaryPressedThisFrame()) Press(world, at, viewport);
    if (_down && at != _last) Move(world, at, viewport);
    if (state->PrimaryReleasedThisFrame() && _down) Release(world, at, viewport);
}

void PointerDispatcher::Hover(PointerEvents* events) {
    if (_hovered.Get() == events) return;
    if (PointerEvents* old = _hovered.Get()) old->PointerExit();
    _hovered = events;
    if (events != nullptr) events->PointerEnter();
}

void PointerDispatcher::Press(World& world, const Vector2& at, const Vector2& viewport) {
    _down = true;
    _last = at;
    SceneObject* hit = HitTest(world, at, viewport);
    _pressed = hit;
    PointerEvents* events = NearestOnPanel<PointerEvents>(hit);
    _dragTarget = events;
    Hover(events);
    if (events != nullptr) events->PointerDown();
}

void PointerDispatcher::Move(World& world, const Vector2& at, const Vector2& viewport) {
    _last = at;
    // The drag first: the dragged element may let the pointer through to what lies beneath it.
    if (PointerEvents* dragged = _dragTarget.Get()) dragged->Drag(at);
    Hover(NearestOnPanel<PointerEvents>(HitTest(world, at, viewport)));
}

void PointerDispatcher::Release(World& world, const Vector2& at, const Vector2& viewport) {
    _down = false;
    SceneObject* hit = HitTest(world, at, viewport);
    if (PointerEvents* pressed = _dragTarget.Get()) {
        pressed->PointerUp();
        if (pressed->IsDragging()) pressed->EndDrag();
    }
    Button* button = NearestOnPanel<Button>(_pressed.Get());
    if (button != nullptr && NearestOnPanel<Button>(hit) == button) button->Press();
    Hover(nullptr);
    _pressed = nullptr;
    _dragTarget = nullptr;
}

}  // namespace lh
