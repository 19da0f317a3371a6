// Telling the player's controller it stands where its action button applies.
#include "platform/player/ActionArea.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

LH_DEFINE_COMPONENT(ActionArea)

void ActionArea::Describe(TypeBuilder<ActionArea>& t) {
    t.HearsTriggersFrom({"Player"}).Method("HoldsPlayer", &ActionArea::HoldsPlayer);
}

void ActionArea::OnTriggerEnter(Collider& other) {
    if (_inside || !other.GameObject().CompareTag("Player")) return;
    auto* controller = other.GameObject().GetComponentInParent<ThirdPersonController>();
    if (controller == nullptr) return;
    _inside = controller;
    controller->EnterActionArea();
}

void ActionArea::OnTriggerExit(Collider& other) {
    ThirdPersonController* controller = _inside.Get();
    if (controller == nullptr || !other.GameObject().CompareTag("Player") ||
        other.GameObject().GetComponentInParent<ThirdPersonController>() != controller)
        return;
    _inside.Reset();
    controller->ExitActionArea();
}

void ActionArea::OnDisable() {
    // The trigger pass drops this area's pairs without an exit, so leave on its behalf.
    if (ThirdPersonController* controller = _inside.Get()) controller->ExitActionArea();
    _inside.Reset();
}

}  // namespace lh
