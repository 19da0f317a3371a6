// Reward tasks: recording an earned task in the save and opening the task panel.
#include "game/progress/TaskManager.h"

#include "game/progress/TaskAndRewards.h"
#include "game/state/GameKeys.h"
#include "game/state/VfxManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

// Keeps two marks per reward task in the save, one for earned and one for claimed, under keys
// built from the task index. `TaskIsComplete` writes the first; the panel's rows read both and
// write the second when the reward is paid.
LH_DEFINE_COMPONENT(TaskManager)

std::string TaskManager::EarnedKey(int index) {
    return std::string(GameKeys::Key_Task) + std::to_string(index);
}

std::string TaskManager::ClaimedKey(int index) {
    // The spelling and the blank before the number are part of the saved key; changing either
    // would make claimed rewards claimable again.
    return std::string(GameKeys::Key_Task) + "Caimed " + std::to_string(index);
}

void TaskManager::Describe(TypeBuilder<TaskManager>& t) {
    t.Field("_rewards", &TaskManager::_rewards)
        .Field("_taskPanel", &TaskManager::_taskPanel)
        .Method("TaskIsComplete", &TaskManager::TaskIsComplete)
        .Method("OpenTaskPanel", &TaskManager::OpenTaskPanel);
}

void TaskManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void TaskManager::TaskIsComplete(int index) {
    // Repeating this is harmless: it writes the same 1 and leaves the claimed mark alone, so a
    // paid reward does not reopen.
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(EarnedKey(index), 1);
}

void TaskManager::OpenTaskPanel() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    if (SceneObject* panel = _taskPanel.Get()) panel->SetActive(true);
}

}  // namespace lh
