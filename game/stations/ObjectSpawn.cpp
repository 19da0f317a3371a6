// Giving a newly shown object its appearing animation.
#include "game/stations/ObjectSpawn.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Cues.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(ObjectSpawn)

void ObjectSpawn::Describe(TypeBuilder<ObjectSpawn>& t) {
    t.Field("_animation", &ObjectSpawn::_animation)
        .State("appearing", &ObjectSpawn::appearing)
        .Method("Init", &ObjectSpawn::Init);
}

void ObjectSpawn::Init(int index) {
    SceneObject& self = GameObject();
    if (index < 0 || index >= self.ChildCount()) {
        LogError(self.Path() + " has no child " + std::to_string(index) + " to play the appearing animation");
        return;
    }
    SceneObject* child = self.Child(index);
    appearing = true;
    if (auto* own = child->GetComponent<Animator>()) {
        // A pooled copy that appeared before keeps the controller it got then, and appears again; a
        // model with a controller of its own is left to it.
        if (std::find(own->states.begin(), own->states.end(), _animation) != own->states.end()) {
            own->Play(_animation);
            Cues::Raise(GetWorld(), Cue::EffectStarted("Appear", child));
        }
        return;
    }
    auto* animator = child->AddComponent<Animator>();
    if (animator == nullptr) return;
    animator->states = {_animation};
    animator->Play(_animation);
    Cues::Raise(GetWorld(), Cue::EffectStarted("Appear", child));
}

}  // namespace lh
