// A task panel row: set-up from its position, its state from the save, the claim.
#include "game/progress/TaskItem.h"

#include <string>

#include "game/progress/TaskAndRewards.h"
#include "game/progress/TaskManager.h"
#include "game/state/CashManager.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(TaskItem)

void TaskItem::Describe(TypeBuilder<TaskItem>& t) {
    t.Field("_reward", &TaskItem::_reward)
        .Field("_calimText", &TaskItem::_calimText)
        .State("Index", &TaskItem::Index)
        .State("Reward", &TaskItem::Reward)
        .State("canCalim", &TaskItem::canCalim)
        .Method("CheckIsClaimed", &TaskItem::CheckIsClaimed)
        .Method("onItemClaim", &TaskItem::onItemClaim);
}

void TaskItem::OnEnable() {
    _hasReward = SetUp();
    CheckIsClaimed();
}

bool TaskItem::SetUp() {
    Index = GameObject().SiblingIndex();
    const TaskManager* tasks = TaskManager::i.Get();
    const TaskAndRewards* list = tasks != nullptr ? tasks->_rewards.Get() : nullptr;
    const auto reward = list != nullptr ? list->RewardOf(Index) : std::nullopt;
    if (!reward) {
        // A row without a reward would pay nothing; it stays unclaimable rather than read past the list.
        LogError("task row " + std::to_string(Index) + " has no entry in the reward list");
        Reward = 0;
        if (Text* amount = _reward.Get()) amount->SetText("-");
        return false;
    }
    Reward = *reward;
    if (Text* amount = _reward.Get()) amount->SetText(std::to_string(Reward));
    return true;
}

void TaskItem::CheckIsClaimed() {
    const SaveStore* store = GameServices::StoreOf(*this);
    Text* state = _calimText.Get();
    if (store == nullptr || store->GetInt(TaskManager::EarnedKey(Index), 0) != 1) {
        if (state != nullptr) state->SetText("REMAINING");
    } else if (store->GetInt(TaskManager::ClaimedKey(Index), 0) == 1) {
        if (state != nullptr) state->SetText("CLAIMED");
        canCalim = false;
    } else {
        if (state != nullptr) state->SetText("CLAIM");
        canCalim = _hasReward;
    }
    // Only a row that can pay looks pressable, so the rewards waiting stand out in the list.
    if (Button* claim = GetComponentInChildren<Button>(true)) claim->SetInteractable(canCalim);
}

void TaskItem::onItemClaim() {
    if (!canCalim) return;
    // Read again: another row of the same task (or a second panel) may have claimed it meanwhile.
    SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr || store->GetInt(TaskManager::ClaimedKey(Index), 0) == 1) {
        CheckIsClaimed();
        return;
    }
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    store->SetInt(TaskManager::ClaimedKey(Index), 1);
    canCalim = false;
    if (Text* state = _calimText.Get()) state->SetText("CLAIMED");
    if (Button* claim = GetComponentInChildren<Button>(true)) claim->SetInteractable(false);
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(Reward, false, CashKind::Reward);
    if (UIManager* ui = UIManager::i.Get()) ui->DoubleReward(Reward);
}

}  // namespace lh
