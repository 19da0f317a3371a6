// Moving the player's character, its buttons, health, stamina and melee swing.
#include "platform/player/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/MeleeEquipment.h"
#include "platform/player/MeleeHitReceiver.h"
#include "platform/player/SurfaceMover.h"

namespace lh {

LH_DEFINE_COMPONENT(ThirdPersonController)

void ThirdPersonController::Describe(TypeBuilder<ThirdPersonController>& t) {
    using C = ThirdPersonController;
    t.Field("walkSpeed", &C::walkSpeed)
        .Field("runSpeed", &C::runSpeed)
        .Field("sprintSpeed", &C::sprintSpeed)
        .Field("inputEnabled", &C::inputEnabled)
        .Field("maxHealth", &C::maxHealth)
        .Field("currentHealth", &C::currentHealth)
        .Field("maxStamina", &C::maxStamina)
        .Field("currentStamina", &C::currentStamina)
        .Field("staminaRecovery", &C::staminaRecovery)
        .Field("sprintStaminaCost", &C::sprintStaminaCost)
        .Field("attackStaminaCost", &C::attackStaminaCost)
        .Field("attackRange", &C::attackRange)
        .Field("attackRadius", &C::attackRadius)
        .Field("attackHeight", &C::attackHeight)
        .Field("attackDamage", &C::attackDamage)
        .Field("attackCooldown", &C::attackCooldown)
        .Field("isDead", &C::isDead)
        .Field("onDead", &C::onDead)
        .Method("EnableInput", &C::EnableInput)
        .Method("DisableInput", &C::DisableInput)
        .Method("SetInput", &C::SetInput)
        .Method("TapInput", &C::TapInput)
        .Method("IsHeld", &C::IsHeld)
        .Method("SetMoveInputXZ", &C::SetMoveInputXZ)
        .Method("HasArrived", &C::HasArrived)
        .Method("HasWalkTarget", &C::HasWalkTarget)
        .Method("ClearWalkTarget", &C::ClearWalkTarget)
        .Method("AddHealth", &C::AddHealth)
        .Method("ChangeStamina", &C::ChangeStamina)
        .Method("ResetHealth", &C::ResetHealth)
        .Method("Attack", &C::Attack)
        .Method("InActionArea", &C::InActionArea)
        .Method("IsSprinting", &C::IsSprinting)
        .Method("Speed", &C::Speed);
}

namespace {
constexpr float kStill = 1e-3f;  // move input magnitude below which the stick counts as centred

std::size_t Index(ControllerInput input) {
    return static_cast<std::size_t>(input);
}

bool ValidInput(ControllerInput input) {
    return Index(input) < 4;
}

float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}
}  // namespace

void ThirdPersonController::SetMoveInput(Vector2 xz) {
    if (!inputEnabled) return;
    const float m = glm::length(xz);
    if (!std::isfinite(m)) return;  // ignore rather than poison the position
    _moveInput = m > 1.0f ? xz / m : xz;
    if (m >= kStill) ClearWalkTarget();
}

void ThirdPersonController::SetInput(ControllerInput input, bool held) {
    if (!inputEnabled || !ValidInput(input)) return;
    _held[Index(input)] = held;
}

void ThirdPersonController::TapInput(ControllerInput input) {
    if (!inputEnabled || !ValidInput(input)) return;
    _tapUntil[Index(input)] = GetTime().frameCount + 1;
}

bool ThirdPersonController::IsHeld(ControllerInput input) const {
    if (!inputEnabled || !ValidInput(input)) return false;
    return _held[Index(input)] || GetTime().frameCount <= _tapUntil[Index(input)];
}

void ThirdPersonController::EnableInput() {
    inputEnabled = true;
}

void ThirdPersonController::DisableInput() {
    inputEnabled = false;
    _held.fill(false);
    _tapUntil.fill(-1);
    _moveInput = Vector2(0.0f);
}

void ThirdPersonController::Teleport(Vector3 position) {
    GameObject().SetPosition(position);
    _velocity = Vector3(0.0f);
    ClearWalkTarget();
}

bool ThirdPersonController::SetWalkTarget(Vector3 target) {
    ClearWalkTarget();
    if (isDead) return false;
    _walkAsked = target;
    if (!Route()) {
        // A way that is opening just now (a door swinging open) is taken once it is open.
        if (!SurfaceMover::MeshChanging(GetWorld())) return false;
        _corners = {GameObject().Position()};
        _nextCorner = 1;
        _walkGoal = target;
        _routePending = true;
    }
    _hasWalkTarget = true;
    return true;
}

bool ThirdPersonController::Route() {
    std::vector<Vector3> corners;
    _routeVersion = SurfaceMover::MeshVersion(GetWorld());
    if (!SurfaceMover::Route(GetWorld(), GameObject().Position(), _walkAsked, corners) || corners.empty())
        return false;
    _routePending = false;
    _corners = std::move(corners);
    _nextCorner = 1;  // the first corner is where it stands
    _walkGoal = _corners.back();
    return true;
}

bool ThirdPersonController::HasArrived() const {
    return _hasWalkTarget && Horizontal(GameObject().Position(), _walkGoal) <= kArrivalDistance;
}

void ThirdPersonController::ClearWalkTarget() {
    _hasWalkTarget = false;
    _routePending = false;
    _corners.clear();
    _nextCorner = 0;
}

void ThirdPersonController::AddHealth(float amount) {
    if (isDead) return;
    currentHealth = std::clamp(currentHealth + amount, 0.0f, maxHealth);
    if (currentHealth <= 0.0f) Die();
}

void ThirdPersonController::ChangeStamina(float amount) {
    currentStamina = std::clamp(currentStamina + amount, 0.0f, maxStamina);
}

void ThirdPersonController::ResetHealth() {
    currentHealth = maxHealth;
    isDead = false;
}

void ThirdPersonController::Die() {
    isDead = true;
    _velocity = Vector3(0.0f);
    _sprinting = false;
    ClearWalkTarget();
    RunBindings(onDead, GetWorld().GetLog());
    // A copy: a listener may add another.
    const auto listeners = _deadListeners;
    for (const auto& listener : listeners) listener();
}

void ThirdPersonController::Face(const Vector3& direction) {
    SceneObject& self = GameObject();
    self.LookAt(self.Position() + Vector3(direction.x, 0.0f, direction.z));
}

bool ThirdPersonController::Attack() {
    if (isDead) return false;
    const double now = GetTime().time;
    if (now < _nextAttack || currentStamina < attackStaminaCost) return false;
    ChangeStamina(-attackStaminaCost);
    _nextAttack = now + static_cast<double>(attackCooldown);
    _lastHits.clear();
    auto* physics = GetWorld().GetService<PhysicsWorld>();
    if (physics == nullptr) return true;  // a swing at thin air

    SceneObject& self = GameObject();
    Vector3 forward = self.Forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vector3(0, 0, 1);
    const Vector3 center = self.Position() + Vector3(0.0f, attackHeight, 0.0f) + forward * attackRange;
    for (Collider* collider : physics->OverlapSphere(center, attackRadius, true)) {
        // The hit belongs to the nearest object up the hierarchy that can take it (a limb's collider
        // hits its owner).
        SceneObject* target = &collider->GameObject();
        while (target != nullptr && target->GetComponent<MeleeHitReceiver>() == nullptr &&
               target->GetComponent<MeleeAI>() == nullptr)
            target = target->Parent();
        if (target == nullptr || target->IsChildOf(self) || self.IsChildOf(*target)) continue;
        if (std::find(_lastHits.begin(), _lastHits.end(), target) == _lastHits.end())
            _lastHits.emplace_back(target);
    }
    // Hits are run after the search: a receiver's bindings may move or remove things.
    const std::vector<Ref<SceneObject>> hits = _lastHits;
    for (const Ref<SceneObject>& hit : hits) {
        SceneObject* target = hit.Get();
        if (target == nullptr) continue;
        for (std::size_t k = 0; k < target->Components().size(); ++k) {
            Component* c = target->Components()[k].get();
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            if (c->GetType().IsA(TypeOf<MeleeHitReceiver>()))
                static_cast<MeleeHitReceiver*>(c)->ReceiveHit();
            else if (c->GetType().IsA(TypeOf<MeleeAI>()))
                static_cast<MeleeAI*>(c)->TakeDamage(attackDamage);
        }
    }
    return true;
}

void ThirdPersonController::Update() {
    const float dt = GetTime().deltaTime;
    if (!isDead && currentHealth <= 0.0f) Die();  // a script may have set the health directly
    if (isDead) {
        _velocity = Vector3(0.0f);
        _sprinting = false;
        return;
    }
    const bool drop = IsHeld(ControllerInput::Drop);
    if (drop && !_dropWasHeld) {
        if (auto* equipment = GetComponent<MeleeEquipment>()) equipment->DropWeaponRight();
    }
    _dropWasHeld = drop;
    if (IsHeld(ControllerInput::Attack)) Attack();
    Move(dt);
    if (!_sprinting) ChangeStamina(staminaRecovery * dt);
}

void ThirdPersonController::Move(float dt) {
    _sprinting = false;
    if (dt <= 0.0f) {
        _velocity = Vector3(0.0f);
        return;
    }
    SceneObject& self = GameObject();
    const Vector3 from = self.Position();
    const Vector2 stick = inputEnabled ? _moveInput : Vector2(0.0f);
    const float m = glm::length(stick);
    if (m >= kStill) {
        const Vector3 direction(stick.x / m, 0.0f, stick.y / m);
        float speed = m < kWalkBelow ? walkSpeed : runSpeed;
        if (IsHeld(ControllerInput::Sprint) && currentStamina > 0.0f) {
            speed = sprintSpeed;
            _sprinting = true;
            ChangeStamina(-sprintStaminaCost * dt);
        }
        self.SetPosition(SurfaceMover::StepAmongWalkers(GetWorld(), self, from,
                                                        from + direction * (speed * dt), BodyRadius()));
        Face(direction);
    } else if (_hasWalkTarget) {
        MoveTo(from, dt);
    }
    _velocity = (self.Position() - from) / dt;
}

float ThirdPersonController::BodyRadius() const {
    constexpr float kAdult = 0.3f;  // m
    const auto* capsule = GetComponent<CapsuleCollider>();
    return capsule != nullptr && capsule->radius > 0.0f ? capsule->radius.Get() : kAdult;
}

void ThirdPersonController::MoveTo(const Vector3& from, float dt) {
    // The mesh changed under the walk (a door shut or opened): the way there may be another now.
    if (_routePending || SurfaceMover::MeshVersion(GetWorld()) != _routeVersion) {
        if (!Route() && _routePending && !SurfaceMover::MeshChanging(GetWorld())) {
            ClearWalkTarget();  // it opened no way there after all
            return;
        }
    }
    // Spend this frame's distance along the corners; a short leg does not waste the rest of it.
    float budget = runSpeed * dt;
    Vector3 at = from;
    while (budget > 1e-6f && _nextCorner < _corners.size()) {
        const Vector3 corner = _corners[_nextCorner];
        const Vector3 leg(corner.x - at.x, 0.0f, corner.z - at.z);
        const float length = glm::length(leg);
        if (length < 1e-4f) {
            ++_nextCorner;
            continue;
        }
        const float step = std::min(length, budget);
        const Vector3 direction = leg / length;
        at =
            SurfaceMover::StepAmongWalkers(GetWorld(), GameObject(), at, at + direction * step, BodyRadius());
        Face(direction);
        budget -= step;
        if (step >= length) ++_nextCorner;
    }
    GameObject().SetPosition(at);
}

void ThirdPersonController::EnterActionArea() {
    if (++_actionAreas != 1) return;
    // By index over the live list: no copy of it per entry (a listener added meanwhile is told too).
    for (std::size_t k = 0; k < _actionAreaListeners.size(); ++k) _actionAreaListeners[k](true);
}

void ThirdPersonController::ExitActionArea() {
    if (_actionAreas == 0) return;
    if (--_actionAreas != 0) return;
    for (std::size_t k = 0; k < _actionAreaListeners.size(); ++k) _actionAreaListeners[k](false);
}

}  // namespace lh
