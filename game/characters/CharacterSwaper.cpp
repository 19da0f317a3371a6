// Switching the player character's model, avatar and weapon hand.
#include "game/characters/CharacterSwaper.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/player/MeleeEquipment.h"

namespace lh {

// Changes which roster character the player looks like. Init and the two stepping methods set
// currentIndex and pass control to EnableCurrent, which switches avatar and model and restarts the
// object. The weapon hand follows later through EnableCharacterMelee. The three lists are
// parallel, so one index must mean the same character in each.
LH_DEFINE_COMPONENT(CharacterSwaper)

namespace {
constexpr float kMeleeDelay = 1.0f;  // s after a swap before the weapon hand moves
}  // namespace

void CharacterSwaper::Describe(TypeBuilder<CharacterSwaper>& t) {
    using C = CharacterSwaper;
    t.Field("_avatar", &C::_avatar)
        .Field("_objects", &C::_objects)
        .Field("_handlers", &C::_handlers)
        .Field("_animator", &C::_animator)
        .State("currentIndex", &C::currentIndex)
        .Method("Init", &C::Init)
        .Method("ChangeCharacterNext", &C::ChangeCharacterNext)
        .Method("ChangeCharacterBack", &C::ChangeCharacterBack)
        .Method("EnableCharacterMelee", &C::EnableCharacterMelee);
}

void CharacterSwaper::Init(int index) {
    currentIndex = index;
    EnableCurrent();
}

void CharacterSwaper::ChangeCharacterNext() {
    ++currentIndex;
    // With 6 characters, stepping on from 5 gives 6, which wraps to 0.
    if (currentIndex >= Count()) currentIndex = 0;
    EnableCurrent();
}

void CharacterSwaper::ChangeCharacterBack() {
    --currentIndex;
    // Stepping back from 0 wraps to Count() - 1. In an empty roster that is -1, which
    // EnableCurrent turns into 0.
    if (currentIndex < 0) currentIndex = Count() - 1;
    EnableCurrent();
}

void CharacterSwaper::EnableCurrent() {
    if (currentIndex < 0 || currentIndex >= Count()) {
        LogError("character swapper: character " + std::to_string(currentIndex) +
                 " is outside the roster of " + std::to_string(Count()) + "; showing character 0");
        currentIndex = 0;
    }
    // Hides every model, not just the previous one, because the old index is no longer known here
    // and the scene may start with several models active.
    for (const Ref<SceneObject>& model : _objects) {
        if (SceneObject* m = model.Get()) m->SetActive(false);
    }
    const auto k = static_cast<std::size_t>(currentIndex);
    // The lists may differ in length, and in an empty roster even index 0 has no entry, so each
    // list is checked before it is read.
    if (Animator* animator = _animator.Get(); animator != nullptr && k < _avatar.size())
        animator->SetAvatar(_avatar[k]);
    if (k < _objects.size()) {
        if (SceneObject* m = _objects[k].Get()) m->SetActive(true);
    }
    // Off and on again, so the controller's parts start over on the new model.
    GameObject().SetActive(false);
    GameObject().SetActive(true);
    Invoke("EnableCharacterMelee", kMeleeDelay);
}

void CharacterSwaper::EnableCharacterMelee() {
    auto* melee = GetComponent<MeleeEquipment>();
    if (melee == nullptr) return;
    melee->Init();
    // Reads the index when the delay ends, not when it was scheduled, so after several quick swaps
    // the hand still belongs to the character shown.
    const auto k = static_cast<std::size_t>(currentIndex);
    if (k < _handlers.size()) melee->SetRightHand(_handlers[k].Get());
}

}  // namespace lh
