// Attaching and dropping the right-hand weapon.
#include "platform/player/MeleeEquipment.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

LH_DEFINE_COMPONENT(MeleeEquipment)

void MeleeEquipment::Describe(TypeBuilder<MeleeEquipment>& t) {
    t.Field("_rightHand", &MeleeEquipment::_rightHand)
        .Field("rightHandName", &MeleeEquipment::rightHandName)
        .Method("Init", &MeleeEquipment::Init)
        .Method("DropWeaponRight", &MeleeEquipment::DropWeaponRight)
        .Method("IsHolding", &MeleeEquipment::IsHolding);
}

namespace {
SceneObject* FindByName(SceneObject& under, const std::string& name) {
    for (SceneObject* child : under.Children()) {
        if (!child->IsAlive()) continue;
        if (child->Name() == name) return child;
        if (SceneObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void MeleeEquipment::Awake() {
    Init();
}

void MeleeEquipment::Init() {
    if (!_rightHand && !rightHandName.empty()) _rightHand = FindByName(GameObject(), rightHandName);
    SetRightHand(_rightHand.Get());
}

void MeleeEquipment::SetRightHand(SceneObject* hand) {
    _rightHand = hand;
    _held.Reset();
    if (hand == nullptr) return;
    for (SceneObject* child : hand->Children()) {
        if (child->IsAlive()) {
            _held = child;
            break;
        }
    }
}

bool MeleeEquipment::Attach(SceneObject* weapon) {
    SceneObject* hand = _rightHand.Get();
    if (weapon == nullptr || hand == nullptr || !weapon->IsAlive()) return false;
    if (hand->IsChildOf(*weapon)) return false;  // the character itself, or a limb above the hand
    if (SceneObject* old = HeldRight(); old != nullptr && old != weapon) DropWeaponRight();
    weapon->SetParent(hand, false);
    weapon->SetLocalPosition(Vector3(0.0f));
    weapon->SetLocalRotation(IdentityRotation());
    if (auto* body = weapon->GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->Stop();
    }
    _held = weapon;
    return true;
}

SceneObject* MeleeEquipment::DropWeaponRight() {
    SceneObject* weapon = HeldRight();
    _held.Reset();
    if (weapon == nullptr) return nullptr;
    weapon->SetParent(nullptr, true);
    if (auto* body = weapon->GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->Stop();
    }
    return weapon;
}

SceneObject* MeleeEquipment::HeldRight() const {
    SceneObject* weapon = _held.Get();
    SceneObject* hand = _rightHand.Get();
    // Someone else may have taken it off the hand meanwhile.
    return weapon != nullptr && hand != nullptr && weapon->Parent() == hand ? weapon : nullptr;
}

}  // namespace lh
