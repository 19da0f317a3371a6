// Reward tasks: recording an earned task in the save.
#include "game/progress/TaskManager.h"

#include <string>

#include "game/state/GameKeys.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(TaskManager)

void TaskManager::Describe(TypeBuilder<TaskManager>& t) {
    t.Method("TaskIsComplete", &TaskManager::TaskIsComplete);
}

void TaskManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void TaskManager::TaskIsComplete(int index) {
    if (SaveStore* store = GameServices::StoreOf(*this))
        store->SetInt(std::string(GameKeys::Key_Task) + std::to_string(index), 1);
}

}  // namespace lh
