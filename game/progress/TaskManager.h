// The reward-task registry: which reward tasks are earned, their cash rewards and the task panel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class TaskAndRewards;

// Keeps which reward tasks the player has earned (guided tasks done, a customer served, a fight won, an
// errand run, the cafe enlarged, time played) and opens the task panel whose rows pay each reward once.
// Saved per task N: 1 under "task" + N once earned, 1 under "task" + "Caimed " + N once claimed.
class TaskManager : public Component {
    LH_COMPONENT(TaskManager, Component)
  public:
    // The gameplay scene's registry; the first one stays, later ones remove themselves.
    static inline Ref<TaskManager> i;

    Ref<TaskAndRewards> _rewards;  // the cash reward of each task
    Ref<SceneObject> _taskPanel;   // the task panel

    // The key that records reward task `index` as earned.
    static std::string EarnedKey(int index);
    // The key that records reward task `index` as claimed.
    static std::string ClaimedKey(int index);

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<TaskManager>& t);
    // Registers as the scene's registry unless one is already there.
    void Awake() override;
    // Marks reward task `index` as earned: 1 under "task" + index, at once.
    void TaskIsComplete(int index);
    // The task panel button: a click and the panel.
    void OpenTaskPanel();
};

}  // namespace lh
