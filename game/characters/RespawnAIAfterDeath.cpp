// Knocking a townsperson down and its return.
#include "game/characters/RespawnAIAfterDeath.h"

#include "game/customers/AIManager.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeAI.h"

namespace lh {

// Drops cash when a townsperson is knocked down and brings that person back after a delay. The
// melee AI's death listener calls onDead, which schedules ResPawn by name; both take their
// positions from NearbyPoint through the manager that onDead looks up.
LH_DEFINE_COMPONENT(RespawnAIAfterDeath)

namespace {
// Seconds a knocked-down townsperson lies before standing up.
constexpr float kLyingTime = 25.0f;
// Health it gets back on standing up.
constexpr float kReturnHealth = 100.0f;
}  // namespace

void RespawnAIAfterDeath::Describe(TypeBuilder<RespawnAIAfterDeath>& t) {
    t.Field("_CashPrefab", &RespawnAIAfterDeath::_CashPrefab)
        .Field("_controller", &RespawnAIAfterDeath::_controller)
        .State("_manager", &RespawnAIAfterDeath::_manager)
        .Method("onDead", &RespawnAIAfterDeath::onDead)
        .Method("ResPawn", &RespawnAIAfterDeath::ResPawn);
}

void RespawnAIAfterDeath::Awake() {
    // A controller set in the scene wins; otherwise the one on the same object is used.
    if (!_controller) _controller = GetComponent<MeleeAI>();
    if (MeleeAI* ai = _controller.Get()) {
        ai->AddDeadListener([self = Ref<RespawnAIAfterDeath>(this)] {
            if (RespawnAIAfterDeath* person = self.Get()) person->onDead();
        });
    }
}

Vector3 RespawnAIAfterDeath::NearbyPoint(const Vector3& origin, float distance) {
    if (AIManager* manager = _manager.Get()) return manager->RandomNavSphere(origin, distance, -1);
    return origin;
}

void RespawnAIAfterDeath::onDead() {
    // Looked up before NearbyPoint is called, which would otherwise return the origin and put the
    // cash right on the body.
    _manager = GetWorld().FindObjectOfType<AIManager>();
    Invoke("ResPawn", kLyingTime);
    const int d = GetWorld().GetRandom().Range(1, 2);
    const Vector3 drop = NearbyPoint(GameObject().Position(), static_cast<float>(d));
    // Without a pool no cash is dropped, but the return is already scheduled.
    if (auto* pool = GetWorld().GetService<ObjectPool>())
        pool->Take(_CashPrefab.Get(), drop, IdentityRotation());
}

void RespawnAIAfterDeath::ResPawn() {
    const int d = GetWorld().GetRandom().Range(5, 19);
    // The random number is the search distance handed to NearbyPoint, measured from where the body
    // lies now.
    GameObject().SetLocalPosition(NearbyPoint(GameObject().Position(), static_cast<float>(d)));
    if (!_controller) _controller = GetComponent<MeleeAI>();
    if (MeleeAI* ai = _controller.Get()) {
        // Clear the dead state first: a dead melee AI takes no health.
        ai->isDead = false;
        ai->AddHealth(kReturnHealth);
    }
}

}  // namespace lh
