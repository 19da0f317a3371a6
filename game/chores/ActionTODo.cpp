// Counting the cleaning task's chores.
#include "game/chores/ActionTODo.h"

#include "game/chores/ObjectPicker.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(ActionTODo)

void ActionTODo::Describe(TypeBuilder<ActionTODo>& t) {
    t.Field("_actions", &ActionTODo::_actions)
        .Method("OnActionComplete", &ActionTODo::OnActionComplete)
        .Method("SkipTask", &ActionTODo::SkipTask);
}

void ActionTODo::OnActionComplete(ObjectPicker* /*zone*/) {
    --_actions;
    if (_actions <= 0) CompleteTask();
}

void ActionTODo::SkipTask() {
    CompleteTask();
}

void ActionTODo::CompleteTask() {
    // Chores done after the last one, or a second skip, must not advance the task chain again.
    if (_completed) return;
    _completed = true;
    if (UIManager* ui = UIManager::i.Get()) ui->TaskComplete(GuidedTask::Cleaning);
}

}  // namespace lh
