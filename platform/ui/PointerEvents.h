// Pointer events on an interface object: dragging, hovering, pressing and releasing.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// Which pointer event happened.
enum class PointerEventKind { Drag, EndDrag, Enter, Exit, Down, Up };

// Receives the pointer over one interface object (a draggable wire end, a card to hover). The desktop
// calls these as the player moves the pointer; scripts call them to act the player out. Each event runs
// the listeners added at run time, then the calls bound in the scene; a hidden or switched-off object
// gets no events (the call returns false).
class PointerEvents : public Component {
    LH_COMPONENT(PointerEvents, Component)
  public:
    std::vector<Binding> onDrag;     // each gets the pointer as (x, y, 0) when it has no argument
    std::vector<Binding> onEndDrag;  // likewise, with where the drag ended
    std::vector<Binding> onPointerEnter;
    std::vector<Binding> onPointerExit;
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    // Where the pointer last dragged, in screen pixels from the top-left corner (not in scene files).
    Vector2 lastPointer{0.0f};

    static void Describe(TypeBuilder<PointerEvents>& t);

    // The pointer dragged this object to a screen point.
    bool Drag(const Vector2& screenPoint);
    // The drag let go (at the last dragged point).
    bool EndDrag();
    // The pointer came over this object.
    bool PointerEnter();
    // The pointer left this object.
    bool PointerExit();
    // The primary button went down over this object.
    bool PointerDown();
    // The primary button came up over this object.
    bool PointerUp();
    // True between a Drag and the EndDrag that finishes it.
    bool IsDragging() const { return _dragging; }

    // Adds a listener for every event, given which one and the last pointer position.
    void AddListener(std::function<void(PointerEventKind, const Vector2&)> listener);
    // Drops every listener added at run time.
    void RemoveAllListeners() { _listeners.clear(); }

  private:
    bool Fire(PointerEventKind kind, const std::vector<Binding>& bindings, const Value& eventValue);
    // Scene bindings and scripts pass numbers, not vectors.
    bool DragTo(float x, float y) { return Drag(Vector2(x, y)); }

    std::vector<std::function<void(PointerEventKind, const Vector2&)>> _listeners;
    bool _dragging = false;
};

}  // namespace lh
