// Delivering pointer events to listeners and bound calls.
#include "platform/ui/PointerEvents.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(PointerEvents)

void PointerEvents::Describe(TypeBuilder<PointerEvents>& t) {
    t.Field("onDrag", &PointerEvents::onDrag)
        .Field("onEndDrag", &PointerEvents::onEndDrag)
        .Field("onPointerEnter", &PointerEvents::onPointerEnter)
        .Field("onPointerExit", &PointerEvents::onPointerExit)
        .Field("onPointerDown", &PointerEvents::onPointerDown)
        .Field("onPointerUp", &PointerEvents::onPointerUp)
        .Method("Drag", &PointerEvents::DragTo)
        .Method("EndDrag", &PointerEvents::EndDrag)
        .Method("PointerEnter", &PointerEvents::PointerEnter)
        .Method("PointerExit", &PointerEvents::PointerExit)
        .Method("PointerDown", &PointerEvents::PointerDown)
        .Method("PointerUp", &PointerEvents::PointerUp)
        .Method("IsDragging", &PointerEvents::IsDragging);
}

bool PointerEvents::Fire(PointerEventKind kind, const std::vector<Binding>& bindings,
                         const Value& eventValue) {
    if (!IsActiveAndEnabled()) return false;
    const auto listeners = _listeners;
    const auto calls = bindings;
    const Vector2 at = lastPointer;
    for (const auto& listener : listeners) listener(kind, at);
    RunBindings(calls, GetWorld().GetLog(), eventValue);
    return true;
}

bool PointerEvents::Drag(const Vector2& screenPoint) {
    if (!IsActiveAndEnabled()) return false;
    lastPointer = screenPoint;
    _dragging = true;
    return Fire(PointerEventKind::Drag, onDrag, Value(Vector3(screenPoint, 0.0f)));
}

bool PointerEvents::EndDrag() {
    if (!IsActiveAndEnabled()) return false;
    _dragging = false;
    return Fire(PointerEventKind::EndDrag, onEndDrag, Value(Vector3(lastPointer, 0.0f)));
}

bool PointerEvents::PointerEnter() {
    return Fire(PointerEventKind::Enter, onPointerEnter, Value());
}

bool PointerEvents::PointerExit() {
    return Fire(PointerEventKind::Exit, onPointerExit, Value());
}

bool PointerEvents::PointerDown() {
    return Fire(PointerEventKind::Down, onPointerDown, Value());
}

bool PointerEvents::PointerUp() {
    return Fire(PointerEventKind::Up, onPointerUp, Value());
}

void PointerEvents::AddListener(std::function<void(PointerEventKind, const Vector2&)> listener) {
    if (listener) _listeners.push_back(std::move(listener));
}

}  // namespace lh
