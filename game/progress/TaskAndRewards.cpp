// The reward list.
#include "game/progress/TaskAndRewards.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

// Holds the cash amounts set in the scene and looks them up with a bounds check.
LH_DEFINE_COMPONENT(TaskAndRewards)

void TaskAndRewards::Describe(TypeBuilder<TaskAndRewards>& t) {
    t.Field("_rewards", &TaskAndRewards::_rewards);
}

std::optional<int> TaskAndRewards::RewardOf(int index) const {
    // With three entries, index 2 gives the last one, while 3 and -1 give nothing. An entry of 0
    // still counts as a reward.
    if (index < 0 || static_cast<std::size_t>(index) >= _rewards.size()) return std::nullopt;
    return _rewards[static_cast<std::size_t>(index)];
}

}  // namespace lh
