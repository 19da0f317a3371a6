// A melee opponent that closes in on its target and hits it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace lh {

// A fighter that goes for a target (usually the player): while alive and with a live target, each frame
// it turns toward it, walks up to it (over the navigation mesh when one is loaded, else straight), and
// once within attackRange hits it every attackCooldown seconds, taking attackDamage off the target's
// ThirdPersonController (or its MeleeAI, for a brawl between two). It stops when it dies or the target
// does.
class MeleeAI : public Component {
    LH_COMPONENT(MeleeAI, Component)
  public:
    float maxHealth = 100.0f;
    float health = 100.0f;  // 0..maxHealth; at 0 it is dead
    bool isDead = false;
    float attackDamage = 10.0f;       // health taken from the target per hit
    float attackRange = 1.5f;         // m, the reach at which it stops and hits
    float attackCooldown = 1.0f;      // s of game time between hits
    float moveSpeed = 3.5f;           // m/s
    Ref<SceneObject> _currentTarget;  // who it goes for; none: it stands
    std::vector<Binding> onDead;      // run once when health reaches 0

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<MeleeAI>& t);
    // Turns toward the target, closes in, and hits when in reach and the cooldown allows.
    void Update() override;

    // Adds (or, negative, takes) health, clamped to 0..maxHealth; reaching 0 kills it once.
    void AddHealth(float amount);
    // Takes damage off its health.
    void TakeDamage(float damage) { AddHealth(-damage); }
    // Brings it back to full health, alive, so a later death runs the bindings again.
    void ResetDead();
    // Goes for another target (null: stands).
    void SetCurrentTarget(SceneObject* target) { _currentTarget = target; }
    // Goes for the object tagged "Player"; false when there is none.
    bool TargetPlayer();
    // Who it goes for, or null.
    SceneObject* CurrentTarget() const { return _currentTarget.Get(); }
    // Adds a listener run once per death, after the bindings.
    void AddDeadListener(std::function<void()> listener) { _deadListeners.push_back(std::move(listener)); }
    // Hits landed on targets since it started.
    int HitsLanded() const { return _hitsLanded; }

  private:
    void Die();
    // True when the target can still be fought.
    static bool Fightable(SceneObject& target);
    void Strike(SceneObject& target);

    double _nextAttack = 0.0;  // s of game time
    int _hitsLanded = 0;
    std::vector<std::function<void()>> _deadListeners;
};

}  // namespace lh
