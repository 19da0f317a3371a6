// Where the player's character starts in the gameplay scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Marks the player's start: its object's local position and rotation. The character selection places
// the character it has just made here when the scene starts.
class SpawnPoint : public Component {
    LH_COMPONENT(SpawnPoint, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<SpawnPoint>& t);
    // Puts the player's character here, with its input switched off around the move.
    void EnableAgain(SceneObject* spawnedplayer);
};

}  // namespace lh
