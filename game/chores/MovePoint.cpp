// Dragging wire ends on the board.
#include "game/chores/MovePoint.h"

#include "game/chores/ElectricTask.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/UIRect.h"

namespace lh {

// Lets a wire end follow the pointer and reports to the ElectricTask board. Start hooks the
// object's PointerEvents; Drag moves the end, Enter offers the point to the board, and EndDrag
// returns it and releases the board's hold. Once the board connects two points it destroys both
// components, so their listeners stop acting and the ends keep their place.
LH_DEFINE_COMPONENT(MovePoint)

void MovePoint::Describe(TypeBuilder<MovePoint>& t) {
    t.Field("Tag", &MovePoint::Tag)
        .State("startPoint", &MovePoint::startPoint)
        .Field("_selfImage", &MovePoint::_selfImage)
        .State("_selfTransform", &MovePoint::_selfTransform)
        .Field("_selfRect", &MovePoint::_selfRect)
        .Field("taskCam", &MovePoint::taskCam);
}

void MovePoint::Start() {
    _selfTransform = &GameObject();
    // A reference set in the scene wins; the object's own component fills in when none is set.
    if (!_selfImage) _selfImage = GetComponent<Image>();
    if (!_selfRect) _selfRect = GetComponent<UIRect>();
    startPoint = GameObject().LocalPosition();
    auto* events = GetComponent<PointerEvents>();
    if (events == nullptr) {
        LogError("wire point " + GameObject().Name() + ": no PointerEvents to listen to");
        return;
    }
    // The listener can outlive this component, so it holds a Ref and looks it up on each event
    // instead of using a raw pointer.
    events->AddListener([self = Ref<MovePoint>(this)](PointerEventKind kind, const Vector2& at) {
        MovePoint* point = self.Get();
        if (point == nullptr) return;  // connected: it no longer answers
        if (kind == PointerEventKind::Drag) point->OnDrag(at);
        if (kind == PointerEventKind::EndDrag) point->OnEndDrag();
        if (kind == PointerEventKind::Enter) point->OnPointerEnter();
    });
}

void MovePoint::OnDrag(Vector2 screenPoint) {
    const SceneCamera* camera = taskCam.Get();
    const auto* pointer = GetWorld().GetService<PointerState>();
    SceneObject& self = GameObject();
    if (camera != nullptr && pointer != nullptr) {
        const Vector2 viewport = pointer->Viewport();
        // At the board's own depth, so the end stays on the board under the finger.
        const float depth = camera->WorldToScreenPoint(self.Position(), viewport).z;
        self.SetPosition(camera->ScreenToWorldPoint(Vector3(screenPoint, depth), viewport));
    }
    Vector3 local = self.LocalPosition();
    // Flattens any depth left by the conversion, keeping the end in its parent's z = 0 plane.
    local.z = 0.0f;
    self.SetLocalPosition(local);
    // If the image went on catching the pointer, it would block the points beneath from getting
    // their Enter event, and no pair could be made; OnEndDrag turns it back on.
    if (Image* image = _selfImage.Get()) image->SetRaycastTarget(false);
}

void MovePoint::OnEndDrag() {
    GameObject().SetLocalPosition(startPoint);
    if (auto* board = GetWorld().FindObjectOfType<ElectricTask>()) board->OnRelase(this);
    if (Image* image = _selfImage.Get()) image->SetRaycastTarget(true);
}

void MovePoint::OnPointerEnter() {
    LogInfo(GameObject().Name());
    if (auto* board = GetWorld().FindObjectOfType<ElectricTask>()) board->CheckForType(this, Tag);
}

}  // namespace lh
