// Showing and hiding panels.
#include "platform/ui/UIPanel.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/SceneCamera.h"

namespace lh {

LH_DEFINE_COMPONENT(UIPanel)

void UIPanel::Describe(TypeBuilder<UIPanel>& t) {
    t.Field("title", &UIPanel::title)
        .Field("anchor", &UIPanel::anchor)
        .Field("order", &UIPanel::order)
        .Field("modal", &UIPanel::modal)
        .Field("freeLayout", &UIPanel::freeLayout)
        .Field("canvasWidth", &UIPanel::canvasWidth)
        .Field("canvasHeight", &UIPanel::canvasHeight)
        .Field("worldCamera", &UIPanel::worldCamera)
        .Method("Show", &UIPanel::Show)
        .Method("Hide", &UIPanel::Hide)
        .Method("IsShown", &UIPanel::IsShown);
}

void UIPanel::Show() {
    GameObject().SetActive(true);
}

void UIPanel::Hide() {
    GameObject().SetActive(false);
}

bool UIPanel::IsShown() const {
    return GameObject().ActiveInHierarchy();
}

float UIPanel::CanvasScale(const Vector2& viewport) const {
    if (canvasWidth <= 0.0f || canvasHeight <= 0.0f) return 1.0f;
    return std::min(viewport.x / canvasWidth, viewport.y / canvasHeight);
}

Vector2 UIPanel::CanvasOrigin(const Vector2& viewport) const {
    const float scale = CanvasScale(viewport);
    return (viewport - Vector2(canvasWidth, canvasHeight) * scale) * 0.5f;
}

}  // namespace lh
