// A spot where the player's character plays a named animation on request.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Animator;

// A trigger (a bench to sit on, a machine to lean on): the player standing in it gets the action
// button, whose press plays `_animationName` on the character that walked in first.
class AnimationTrigger : public Component {
    LH_COMPONENT(AnimationTrigger, Component)
  public:
    std::string _animationName;     // the state the player's animation controller plays
    Ref<Animator> _playerAnimator;  // the first visitor's controller, looked up when it walks in

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AnimationTrigger>& t);
    // The player walking in gets the action button; the first visitor's controller is remembered.
    void OnTriggerEnter(Collider& other) override;
    // The player walking out takes the button away.
    void OnTriggerExit(Collider& other) override;
    // Plays the animation on the remembered controller.
    void StartPC();
};

}  // namespace lh
