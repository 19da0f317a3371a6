// The reward-task registry as the cafe's first systems use it: marking a reward task as earned.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Keeps which reward tasks the player has earned (served customers, a fight won, …). Today it only
// records them in the save; the reward panel with its claims lands with the progression screens.
class TaskManager : public Component {
    LH_COMPONENT(TaskManager, Component)
  public:
    // The gameplay scene's registry; the first one stays, later ones remove themselves.
    static inline Ref<TaskManager> i;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<TaskManager>& t);
    // Registers as the scene's registry unless one is already there.
    void Awake() override;
    // Marks reward task `index` as earned: 1 under "task" + index, at once.
    void TaskIsComplete(int index);
};

}  // namespace lh
