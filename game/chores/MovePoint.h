// One draggable wire end or socket of the wiring board.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;
class SceneCamera;
class UIRect;

// Follows the pointer while dragged (letting it through to the points beneath), tells the wiring
// board whenever the pointer enters it, and springs back to where it started when the drag ends. It
// needs PointerEvents on its object.
class MovePoint : public Component {
    LH_COMPONENT(MovePoint, Component)
  public:
    std::string Tag = "A";     // the colour tag; equal tags belong together
    Vector3 startPoint{0.0f};  // local position when the board started
    Ref<Image> _selfImage;     // catches the pointer except while dragged
    Ref<SceneObject> _selfTransform;
    Ref<UIRect> _selfRect;
    Ref<SceneCamera> taskCam;  // turns the pointer into a place on the board

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<MovePoint>& t);
    // Remembers where it starts and listens to its pointer events.
    void Start() override;

    // Dragged to a screen point.
    void OnDrag(Vector2 screenPoint);
    // The drag let go: back to the start.
    void OnEndDrag();
    // The pointer came over this point.
    void OnPointerEnter();
};

}  // namespace lh
