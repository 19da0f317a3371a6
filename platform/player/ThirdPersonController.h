// The player's character: movement over the navigation mesh, inputs, health, stamina and the melee attack.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace lh {

// The buttons the player's character answers to, besides moving.
enum class ControllerInput { Attack, Spray, Sprint, Drop };

// The player's character, on the object tagged "Player". The front end (or a script) feeds it a move
// direction and button states; it walks, runs or sprints that way, turning to face where it goes.
//
// Movement follows the navigation mesh of the world's NavigationService, so walls hold and the height
// follows the floor. With no NavigationService, or one with no mesh loaded, it moves freely at the
// height it has (see SurfaceMover).
//
// The input handler can be switched off (a menu is open, the player sits at a PC): then button and
// move inputs are ignored and read as released. A walk target set by the game or a script is not input
// and is still followed; a move input while input is on takes over from it.
class ThirdPersonController : public Component {
    LH_COMPONENT(ThirdPersonController, Component)
  public:
    static constexpr float kArrivalDistance = 0.3f;  // m, how close to a walk target counts as there
    static constexpr float kWalkBelow = 0.5f;        // move input magnitude under which the character walks

    float walkSpeed = 3.0f;     // m/s, for a light push of the stick
    float runSpeed = 5.0f;      // m/s, the usual pace, and the pace of walk targets
    float sprintSpeed = 10.0f;  // m/s, while Sprint is held and stamina lasts
    bool inputEnabled = true;   // false: inputs and move input are ignored

    float maxHealth = 100.0f;
    float currentHealth = 100.0f;  // 0..maxHealth; at 0 the character is dead
    float maxStamina = 100.0f;
    float currentStamina = 100.0f;    // 0..maxStamina
    float staminaRecovery = 10.0f;    // stamina per second regained while not sprinting
    float sprintStaminaCost = 20.0f;  // stamina per second spent sprinting
    float attackStaminaCost = 15.0f;  // stamina per swing; no swing without that much

    float attackRange = 1.2f;     // m, how far in front of the character the swing lands
    float attackRadius = 0.8f;    // m, the size of the sphere the swing sweeps there
    float attackHeight = 1.0f;    // m above the character's feet
    float attackDamage = 25.0f;   // health taken from a melee opponent per hit
    float attackCooldown = 0.6f;  // s of game time between swings
    bool isDead = false;
    std::vector<Binding> onDead;  // run once when health reaches 0

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<ThirdPersonController>& t);
    // Drops, swings, moves and regains stamina, in that order, from this frame's inputs.
    void Update() override;

    // The move direction for this and following frames, in world x/z (already turned by the camera);
    // magnitude up to 1, below kWalkBelow it walks. Cancels a walk target when non-zero.
    void SetMoveInput(Vector2 xz);
    // The same from two numbers, for scripts.
    void SetMoveInputXZ(float x, float z) { SetMoveInput(Vector2(x, z)); }
    // The move direction in force (zero while input is off or the stick is centred).
    Vector2 MoveInput() const { return inputEnabled ? _moveInput : Vector2(0.0f); }
    // Presses (held = true) or releases a button.
    void SetInput(ControllerInput input, bool held);
    // Presses a button for one frame: it reads as held during the next frame stepped (or, pressed from
    // inside a frame, for the rest of it and the next).
    void TapInput(ControllerInput input);
    // True while the button is held (or tapped); always false while input is off.
    bool IsHeld(ControllerInput input) const;
    // Switches the input handler on.
    void EnableInput();
    // Switches the input handler off, releasing every button and the stick.
    void DisableInput();

    // Puts the character at a world position at once, standing still, with no walk target.
    void Teleport(Vector3 position);
    // Walks the character to a point at running pace, round walls. False, with no target set, when the
    // navigation mesh has no way there; without a mesh it walks straight.
    bool SetWalkTarget(Vector3 target);
    // True once the character stands within kArrivalDistance of its walk target.
    bool HasArrived() const;
    // True from SetWalkTarget until it is cleared (arriving keeps it, so HasArrived stays true).
    bool HasWalkTarget() const { return _hasWalkTarget; }
    // Stops following the walk target.
    void ClearWalkTarget();

    // Adds (or, negative, takes) health, clamped to 0..maxHealth. Reaching 0 kills the character: isDead
    // is set and the death bindings and listeners run, once. A dead character takes no more.
    void AddHealth(float amount);
    // Adds (or takes) stamina, clamped to 0..maxStamina.
    void ChangeStamina(float amount);
    // Brings the character back: full health, not dead, so a later death runs the bindings again.
    void ResetHealth();
    // Adds a listener run once per death, after the bindings.
    void AddDeadListener(std::function<void()> listener) { _deadListeners.push_back(std::move(listener)); }

    // The character steps into an area where its own action button applies (a ring, a brawl); areas may
    // overlap, and the listeners hear `true` only on the way into the first one.
    void EnterActionArea();
    // The character leaves such an area; the listeners hear `false` on the way out of the last one.
    void ExitActionArea();
    // True while the character stands in at least one action area.
    bool InActionArea() const { return _actionAreas > 0; }
    // Adds a listener told when the character enters (true) or leaves (false) the action areas.
    void AddActionAreaListener(std::function<void(bool)> listener) {
        _actionAreaListeners.push_back(std::move(listener));
    }

    // Swings now if not dead, not cooling down and with the stamina for it: every object (other than the
    // character's own) within the swing gets its MeleeHitReceivers run and its MeleeAIs damaged. True
    // when it swung.
    bool Attack();
    // Objects the last swing landed on (absent once destroyed).
    const std::vector<Ref<SceneObject>>& LastHits() const { return _lastHits; }

    // The character's velocity over the last frame, m/s.
    Vector3 Velocity() const { return _velocity; }
    // The speed over the last frame, m/s.
    float Speed() const { return glm::length(_velocity); }
    // True while sprinting this frame.
    bool IsSprinting() const { return _sprinting; }

  private:
    void Move(float dt);
    void MoveTo(const Vector3& target, float dt);
    // Plans the walk to _walkAsked afresh from where the player stands; false, changing nothing, when
    // there is no way there now.
    bool Route();
    // How wide the player's body is to people it walks into: its capsule's radius, else an adult's.
    float BodyRadius() const;
    void Face(const Vector3& direction);
    void Die();

    Vector2 _moveInput{0.0f};
    std::array<bool, 4> _held{};
    std::array<std::int64_t, 4> _tapUntil{-1, -1, -1, -1};  // last frame a tap still reads as held
    bool _dropWasHeld = false;
    bool _sprinting = false;
    Vector3 _velocity{0.0f};
    double _nextAttack = 0.0;  // s of game time
    bool _hasWalkTarget = false;
    Vector3 _walkAsked{0.0f};    // where the walk was asked to go
    int _routeVersion = 0;       // the navigation mesh's version the corners were planned on
    bool _routePending = false;  // asked while the mesh was changing, with no way there yet
    Vector3 _walkGoal{0.0f};
    std::vector<Vector3> _corners;
    std::size_t _nextCorner = 0;
    std::vector<std::function<void()>> _deadListeners;
    std::vector<Ref<SceneObject>> _lastHits;
    int _actionAreas = 0;  // action areas the character stands in
    // A deque keeps each listener in place while one of them adds another during a call.
    std::deque<std::function<void(bool)>> _actionAreaListeners;
};

}  // namespace lh
