// The cash reward of each reward task.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The list of cash rewards by reward-task index, set in the scene. Every row of the task panel needs an
// entry here.
class TaskAndRewards : public Component {
    LH_COMPONENT(TaskAndRewards, Component)
  public:
    std::vector<int> _rewards;  // cash, by task index

    // Lists the fields the scene sets.
    static void Describe(TypeBuilder<TaskAndRewards>& t);
    // The reward of task `index`, or nothing when the list has no such entry.
    std::optional<int> RewardOf(int index) const;
};

}  // namespace lh
