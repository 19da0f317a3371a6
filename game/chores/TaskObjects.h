// A task point: a trigger that shows a line in the task banner or opens the cafe take-over.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// A point in the town that reacts to the player walking in: the one in front of the cafe opens the
// take-over panel while taking over is the current task, others show their `Task` line in the banner.
class TaskObjects : public Component {
    LH_COMPONENT(TaskObjects, Component)
  public:
    std::string Task;            // the banner's line
    bool _purchaseCafe = false;  // this point opens the cafe take-over
    bool _telepoter = false;     // this point shows `Task` in the banner

    // Lists the fields the scene sets.
    static void Describe(TypeBuilder<TaskObjects>& t);
    // The player walked in: the take-over, then the banner line.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lh
