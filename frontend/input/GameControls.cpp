// Pressing the hub's shared buttons and feeding the character controller from the player's input.
#include "frontend/input/GameControls.h"

#include <variant>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/ui/Button.h"

namespace lh {
namespace {

// The hub's field for the on-screen button each action stands for; null for actions without one.
const char* ButtonField(SharedButton action) {
    switch (action) {
        case SharedButton::Action:
            return "_actionButton";
        case SharedButton::Door:
            return "_doorButton";
        case SharedButton::Drop:
            return "_dropButton";
        case SharedButton::Pause:
            // Pause has no hub field of its own; ShownButton sends it to PauseButton before this
            // table is asked.
            return nullptr;
    }
    return nullptr;
}

constexpr const char* kControllerButtonField = "_controllerActionButton";
constexpr const char* kJoystickField = "_joystick";
// The hub's call that its pause and resume buttons are bound to.
constexpr const char* kPauseMethod = "GamePause";

}  // namespace

// A null type is tolerated: Hub then gives null, so no field resolves, AllowedBy answers true, and
// walking, swinging and the controller's drop still work without a hub.
GameControls::GameControls(const TypeRegistry& registry) : _hubType(registry.Find("UIManager")) {}

// Looked up anew on each call and never kept, so no pointer to a hub can outlive its scene here.
Component* GameControls::Hub(World& world) const {
    return _hubType != nullptr ? world.FindObjectOfType(*_hubType) : nullptr;
}

SceneObject* GameControls::HubObject(World& world, const char* field) const {
    Component* hub = Hub(world);
    if (hub == nullptr) return nullptr;
    const FieldInfo* info = hub->GetType().FindField(field);
    if (info == nullptr || !info->get) return nullptr;
    const Value value = info->get(*hub);
    // get_if gives null when the field holds another kind of value, and the cast gives null for an
    // empty reference or an object of another type, so each of these reads as "no object".
    const auto* ref = std::get_if<Ref<Object>>(&value);
    return ref != nullptr ? dynamic_cast<SceneObject*>(ref->Get()) : nullptr;
}

// Doesn't ask whether the button can be pressed. ShownButton adds that test, while Trigger needs
// the plain answer to tell a hidden button from an absent one.
Button* GameControls::HubButton(World& world, const char* field) const {
    SceneObject* object = HubObject(world, field);
    return object != nullptr ? object->GetComponentInChildren<Button>(true) : nullptr;
}

bool GameControls::AllowedBy(World& world, const char* field) const {
    const SceneObject* object = HubObject(world, field);
    // A missing object counts as permission; only one that exists and is inactive blocks the
    // input.
    return object == nullptr || object->ActiveInHierarchy();
}

Button* GameControls::PauseButton(World& world) const {
    // Pause and resume share one binding, so the first pressable match serves for either, and the
    // same key can pause and then resume.
    for (Component* c : world.ComponentsOfType(TypeOf<Button>())) {
        auto* button = static_cast<Button*>(c);
        if (!button->IsPressable()) continue;
        for (const Binding& binding : button->onClick) {
            if (binding.method == kPauseMethod) return button;
        }
    }
    return nullptr;
}

Button* GameControls::ShownButton(World& world, SharedButton action) const {
    if (action == SharedButton::Pause) return PauseButton(world);
    const char* field = ButtonField(action);
    if (field == nullptr) return nullptr;
    Button* button = HubButton(world, field);
    return button != nullptr && button->IsPressable() ? button : nullptr;
}

bool GameControls::Trigger(World& world, SharedButton action) {
    if (Button* button = ShownButton(world, action)) return button->Press();
    // Asks HubButton, not ShownButton: a Drop button that exists but is hidden or greyed out must
    // block the key, not fall through to the controller.
    if (action == SharedButton::Drop && HubButton(world, ButtonField(action)) == nullptr) {
        if (ThirdPersonController* controller = Controller(world)) {
            controller->TapInput(ControllerInput::Drop);
            return true;
        }
    }
    return false;
}

// Nothing is remembered between calls: if the action button gets hidden during a held swing,
// Attack turns false only at the next call.
void GameControls::SetHeld(World& world, HeldAction action, bool held) {
    ThirdPersonController* controller = Controller(world);
    if (controller == nullptr) return;
    if (action == HeldAction::Sprint) {
        controller->SetInput(ControllerInput::Sprint, held);
    } else {
        // One key for both: the character swings with a weapon and sprays with the extinguisher, and
        // whichever it isn't holding ignores the other. Only the swing has an on-screen button.
        controller->SetInput(ControllerInput::Attack, held && AllowedBy(world, kControllerButtonField));
        controller->SetInput(ControllerInput::Spray, held);
    }
}

void GameControls::SetMove(World& world, const Vector2& worldXZ) {
    ThirdPersonController* controller = Controller(world);
    if (controller == nullptr) return;
    // Zero is sent rather than skipping the call, so it replaces the last direction: (0, 1)
    // becomes (0, 0) once the joystick is hidden.
    controller->SetMoveInput(AllowedBy(world, kJoystickField) ? worldXZ : Vector2(0.0f));
}

ThirdPersonController* GameControls::Controller(World& world) const {
    if (SceneObject* player = world.FindWithTag("Player")) {
        if (auto* controller = player->GetComponent<ThirdPersonController>();
            controller != nullptr && controller->IsActiveAndEnabled())
            return controller;
    }
    // Also reached when the tagged player's controller is missing or disabled.
    return world.FindObjectOfType<ThirdPersonController>();
}

std::vector<std::pair<const Button*, SharedButton>> GameControls::Shortcuts(World& world) const {
    std::vector<std::pair<const Button*, SharedButton>> out;
    for (SharedButton action :
         {SharedButton::Action, SharedButton::Door, SharedButton::Drop, SharedButton::Pause}) {
        // The same test Trigger starts with, so a hint shows only for a key that has a button to
        // press; Drop tapped straight on the controller gets none.
        if (const Button* button = ShownButton(world, action)) out.emplace_back(button, action);
    }
    return out;
}

}  // namespace lh
