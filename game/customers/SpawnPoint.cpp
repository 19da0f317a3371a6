// Placing the player's character at its start.
#include "game/customers/SpawnPoint.h"

#include "game/state/GameTypesShared.h"
#include "platform/core/TypeBuilder.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

LH_DEFINE_COMPONENT(SpawnPoint)

void SpawnPoint::Describe(TypeBuilder<SpawnPoint>& t) {
    t.Method("EnableAgain", &SpawnPoint::EnableAgain);
}

void SpawnPoint::EnableAgain(SceneObject* spawnedplayer) {
    LogInfo("spawned player is " + TextOf(spawnedplayer));
    if (spawnedplayer == nullptr) return;
    auto* controller = spawnedplayer->GetComponent<ThirdPersonController>();
    if (controller != nullptr) controller->DisableInput();
    // The local position, as the start was laid out: the world position only for a spawn point at the
    // top of the scene.
    const Vector3 position = GameObject().LocalPosition();
    if (controller != nullptr)
        controller->Teleport(position);
    else
        spawnedplayer->SetPosition(position);
    spawnedplayer->SetRotation(GameObject().Rotation());
    if (controller != nullptr) controller->EnableInput();
}

}  // namespace lh
