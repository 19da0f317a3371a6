// The chore counter of the cafe's cleaning task.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ObjectPicker;

// Counts the chores done (rubbish thrown, spots mopped, drops into the bin); when the count runs out,
// or the task's skip button is pressed, the cleaning task is completed, once.
class ActionTODo : public Component {
    LH_COMPONENT(ActionTODo, Component)
  public:
    int _actions = 0;  // counted chores still needed

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ActionTODo>& t);
    // One chore done; the last one completes the task.
    void OnActionComplete(ObjectPicker* zone);
    // The skip button: completes the task at once.
    void SkipTask();

  private:
    // Completes the cleaning task unless this counter already did.
    void CompleteTask();

    bool _completed = false;  // the task was completed by this counter
};

}  // namespace lh
