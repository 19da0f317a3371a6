// One row of the task panel: a reward task's cash, its state and its claim button.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// A row of the task panel. Its task is its position among the panel's rows; each time it is shown it
// reads "REMAINING" (not earned), "CLAIM" (earned, not claimed) or "CLAIMED". Claiming pays the reward
// once, without the cash notice, and offers the same again for a rewarded video.
class TaskItem : public Component {
    LH_COMPONENT(TaskItem, Component)
  public:
    Ref<Text> _reward;      // the reward amount
    Ref<Text> _calimText;   // "REMAINING", "CLAIM" or "CLAIMED"
    int Index = 0;          // the task: the row's position among its siblings
    int Reward = 0;         // cash, from the reward list
    bool canCalim = false;  // the reward may be claimed now

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<TaskItem>& t);
    // Sets the row up each time it is shown.
    void OnEnable() override;
    // Refreshes the state line from the save.
    void CheckIsClaimed();
    // The claim button: pays the reward once and offers the double.
    void onItemClaim();

  private:
    // Takes the row's index and reward; false (with an error line) when the list has no entry for it.
    bool SetUp();
    bool _hasReward = false;  // the reward list has an entry for this row
};

}  // namespace lh
