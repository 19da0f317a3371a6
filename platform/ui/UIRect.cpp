// Placing free-layout elements on the screen.
#include "platform/ui/UIRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/UIPanel.h"

namespace lh {

LH_DEFINE_COMPONENT(UIRect)

void UIRect::Describe(TypeBuilder<UIRect>& t) {
    t.Field("x", &UIRect::x)
        .Field("y", &UIRect::y)
        .Field("width", &UIRect::width)
        .Field("height", &UIRect::height);
}

UIPanel* UIRect::Canvas() const {
    for (const SceneObject* at = &GameObject(); at != nullptr; at = at->Parent()) {
        if (auto* panel = at->GetComponent<UIPanel>(); panel != nullptr && panel->freeLayout) return panel;
    }
    return nullptr;
}

Vector2 UIRect::ScreenCentre(const Vector2& viewport) const {
    const UIPanel* canvas = Canvas();
    if (canvas == nullptr) return Vector2(x, y);
    if (const SceneCamera* camera = canvas->worldCamera.Get()) {
        const Vector3 p = camera->WorldToScreenPoint(GameObject().Position(), viewport);
        return Vector2(p.x, p.y);
    }
    // Offsets add up through the UIRects above, up to the canvas.
    Vector2 units(x, y);
    for (const SceneObject* at = GameObject().Parent(); at != nullptr; at = at->Parent()) {
        if (at == &canvas->GameObject()) break;
        if (const auto* above = at->GetComponent<UIRect>()) units += Vector2(above->x, above->y);
    }
    return canvas->CanvasOrigin(viewport) + units * canvas->CanvasScale(viewport);
}

Vector2 UIRect::ScreenSize(const Vector2& viewport) const {
    const UIPanel* canvas = Canvas();
    const float scale = canvas != nullptr ? canvas->CanvasScale(viewport) : 1.0f;
    return Vector2(width, height) * scale;
}

bool UIRect::Contains(const Vector2& screenPoint, const Vector2& viewport) const {
    const Vector2 d = glm::abs(screenPoint - ScreenCentre(viewport));
    const Vector2 half = ScreenSize(viewport) * 0.5f;
    return d.x <= half.x && d.y <= half.y;
}

}  // namespace lh
