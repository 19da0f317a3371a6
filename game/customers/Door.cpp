// Opening and closing the cafe.
#include "game/customers/Door.h"

#include "game/cafe/AllCafeProps.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(Door)

namespace {
// After a toggle the button neither shows nor hides for this long, s.
constexpr float kQuietSeconds = 1.5f;
}  // namespace

void Door::Describe(TypeBuilder<Door>& t) {
    t.HearsTriggersFrom({"Player"})
        .Field("_self", &Door::_self)
        .Field("_leaf", &Door::_leaf)
        .State("_door", &Door::_door)
        .State("interacting", &Door::interacting)
        .State("manager", &Door::manager)
        .State("_isCheckProps", &Door::_isCheckProps)
        .State("_shut", &Door::_shut)
        .Method("OnDoorInteracted", &Door::OnDoorInteracted)
        .Method("InteractingFinish", &Door::InteractingFinish);
}

void Door::Start() {
    if (!manager) manager = GetWorld().FindObjectOfType<AIManager>();
    SetShut(!_door);
}

void Door::Update() {
    if (_door || _shut) return;
    // Customers out on a visit are live; pooled ones and the templates are not.
    for (const Component* c : GetWorld().ComponentsOfType(TypeOf<AIController>())) {
        if (c->GameObject().ActiveInHierarchy()) return;
    }
    SetShut(true);
}

void Door::SetShut(bool shut) {
    _shut = shut;
    if (SceneObject* leaf = _leaf.Get()) leaf->SetActive(shut);
    if (Animator* animator = _self.Get()) animator->SetBool("Open", !shut);
}

void Door::OnTriggerEnter(Collider& other) {
    if (interacting || !other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) {
        // The hub may outlive this door by a frame when the scene goes: the handler checks first.
        ui->ShowDoorButton(true, [door = Ref<Door>(this)] {
            if (door) door->OnDoorInteracted();
        });
    }
}

void Door::OnTriggerExit(Collider& other) {
    if (interacting || !other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ShowDoorButton(false, nullptr);
}

void Door::OnDoorInteracted() {
    interacting = true;
    Invoke("InteractingFinish", kQuietSeconds);
    if (UIManager* ui = UIManager::i.Get()) ui->ShowDoorButton(false, nullptr);
    const bool open = !_door;
    if (open && !_isCheckProps) {
        _isCheckProps = true;
        if (auto* props = GetWorld().FindObjectOfType<AllCafeProps>()) props->CheckForItemToSpawn();
    }
    _door = open;
    if (!manager) manager = GetWorld().FindObjectOfType<AIManager>();
    if (AIManager* customers = manager.Get()) customers->isDoorOpen = open;
    // Open at once; shut now, or once the customers still out have all gone home.
    if (open)
        SetShut(false);
    else
        Update();
}

void Door::InteractingFinish() {
    interacting = false;
}

}  // namespace lh
