// The melee opponent's chase, strikes and death.
#include "platform/player/MeleeAI.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/SurfaceMover.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

LH_DEFINE_COMPONENT(MeleeAI)

void MeleeAI::Describe(TypeBuilder<MeleeAI>& t) {
    t.Field("maxHealth", &MeleeAI::maxHealth)
        .Field("health", &MeleeAI::health)
        .Field("isDead", &MeleeAI::isDead)
        .Field("attackDamage", &MeleeAI::attackDamage)
        .Field("attackRange", &MeleeAI::attackRange)
        .Field("attackCooldown", &MeleeAI::attackCooldown)
        .Field("moveSpeed", &MeleeAI::moveSpeed)
        .Field("_currentTarget", &MeleeAI::_currentTarget)
        .Field("onDead", &MeleeAI::onDead)
        .Method("AddHealth", &MeleeAI::AddHealth)
        .Method("TakeDamage", &MeleeAI::TakeDamage)
        .Method("ResetDead", &MeleeAI::ResetDead)
        .Method("TargetPlayer", &MeleeAI::TargetPlayer)
        .Method("HitsLanded", &MeleeAI::HitsLanded);
}

void MeleeAI::AddHealth(float amount) {
    if (isDead) return;
    health = std::clamp(health + amount, 0.0f, maxHealth);
    if (health <= 0.0f) Die();
}

void MeleeAI::ResetDead() {
    isDead = false;
    health = maxHealth;
}

bool MeleeAI::TargetPlayer() {
    SceneObject* player = GetWorld().FindWithTag("Player");
    _currentTarget = player;
    return player != nullptr;
}

void MeleeAI::Die() {
    isDead = true;
    RunBindings(onDead, GetWorld().GetLog());
    const auto listeners = _deadListeners;
    for (const auto& listener : listeners) listener();
}

bool MeleeAI::Fightable(SceneObject& target) {
    if (!target.ActiveInHierarchy()) return false;
    if (auto* player = target.GetComponentInParent<ThirdPersonController>()) return !player->isDead;
    if (auto* other = target.GetComponentInParent<MeleeAI>()) return !other->isDead;
    return true;
}

void MeleeAI::Strike(SceneObject& target) {
    ++_hitsLanded;
    if (auto* player = target.GetComponentInParent<ThirdPersonController>()) {
        player->AddHealth(-attackDamage);
    } else if (auto* other = target.GetComponentInParent<MeleeAI>()) {
        other->TakeDamage(attackDamage);
    }
}

void MeleeAI::Update() {
    if (!isDead && health <= 0.0f) Die();  // a script may have set the health directly
    SceneObject* target = _currentTarget.Get();
    if (isDead || target == nullptr || !Fightable(*target)) return;
    SceneObject& self = GameObject();
    const Vector3 from = self.Position();
    const Vector3 to = target->Position();
    Vector3 toward(to.x - from.x, 0.0f, to.z - from.z);
    const float distance = glm::length(toward);
    if (distance > 1e-4f) {
        toward /= distance;
        self.LookAt(from + toward);
    }
    if (distance > attackRange) {
        // Close in, stopping a little inside reach rather than walking into the target.
        const float step = std::min(moveSpeed * GetTime().deltaTime, distance - 0.9f * attackRange);
        if (step > 0.0f) self.SetPosition(SurfaceMover::Step(GetWorld(), from, from + toward * step));
        return;
    }
    const double now = GetTime().time;
    if (now < _nextAttack) return;
    _nextAttack = now + static_cast<double>(attackCooldown);
    Strike(*target);
}

}  // namespace lh
