// Offering an animation at its spot and playing it.
#include "game/stations/AnimationTrigger.h"

#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(AnimationTrigger)

void AnimationTrigger::Describe(TypeBuilder<AnimationTrigger>& t) {
    t.HearsTriggersFrom({"Player"})
        .Field("_animationName", &AnimationTrigger::_animationName)
        .State("_playerAnimator", &AnimationTrigger::_playerAnimator)
        .Method("StartPC", &AnimationTrigger::StartPC);
}

void AnimationTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (!_playerAnimator) {
        // The character's model may carry the controller below the collider's object.
        Animator* found = other.GetComponent<Animator>();
        if (found == nullptr) found = other.GetComponentInChildren<Animator>();
        _playerAnimator = found;
    }
    if (UIManager* ui = UIManager::i.Get()) {
        ui->ActionButtonSate(true, [self = Ref<AnimationTrigger>(this)] {
            if (self) self->StartPC();
        });
    }
}

void AnimationTrigger::OnTriggerExit(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ActionButtonSate(false, nullptr);
}

void AnimationTrigger::StartPC() {
    if (Animator* animator = _playerAnimator.Get()) animator->Play(_animationName);
}

}  // namespace lh
