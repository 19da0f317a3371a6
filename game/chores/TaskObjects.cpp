// Task points.
#include "game/chores/TaskObjects.h"

#include "game/progress/LevelManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace lh {

LH_DEFINE_COMPONENT(TaskObjects)

void TaskObjects::Describe(TypeBuilder<TaskObjects>& t) {
    t.HearsTriggersFrom({"Player"})
        .Field("Task", &TaskObjects::Task)
        .Field("_purchaseCafe", &TaskObjects::_purchaseCafe)
        .Field("_telepoter", &TaskObjects::_telepoter);
}

void TaskObjects::OnTriggerEnter(Collider& other) {
    if (!other.GameObject().CompareTag("Player")) return;
    LevelManager* level = LevelManager::i.Get();
    // The take-over belongs to its own task: once the cafe is the player's, the point only shows its line.
    if (_purchaseCafe && level != nullptr && level->IsCurrentTask(GuidedTask::TakeOver)) {
        if (UIManager* ui = UIManager::i.Get()) ui->ShowCafePurchasePanel();
    }
    if (_telepoter && level != nullptr) level->ShowTask(Task);
}

}  // namespace lh
