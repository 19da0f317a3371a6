// Showing and hiding panels.
#include "platform/ui/UIPanel.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(UIPanel)

void UIPanel::Describe(TypeBuilder<UIPanel>& t) {
    t.Field("title", &UIPanel::title)
        .Field("anchor", &UIPanel::anchor)
        .Field("order", &UIPanel::order)
        .Field("modal", &UIPanel::modal)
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

}  // namespace lh
