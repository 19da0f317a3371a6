// Offering, arming and completing a townsperson's errand.
#include "game/chores/NPCInteractor.h"

#include <string>

#include "game/chores/NPCItem.h"
#include "game/progress/TaskManager.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

// Carries an errand from request to reward. Start reads the saved state, LoadMsg shows the
// request, and accepting it calls OnTaskAccepted, which hands CompleteErrand to the item as a
// callback for NPCItem to run when the player finds it. Key ties these steps to the save, so Start
// must set it before an errand is completed.
LH_DEFINE_COMPONENT(NPCInteractor)

void NPCInteractor::Describe(TypeBuilder<NPCInteractor>& t) {
    t.Field("Msg", &NPCInteractor::Msg)
        .Field("_itemToFind", &NPCInteractor::_itemToFind)
        .State("Key", &NPCInteractor::Key)
        .Field("TaskIndex", &NPCInteractor::TaskIndex)
        .Method("LoadMsg", &NPCInteractor::LoadMsg)
        .Method("OnTaskAccepted", &NPCInteractor::OnTaskAccepted);
}

SceneObject& NPCInteractor::Townsperson() const {
    SceneObject* parent = GameObject().Parent();
    return parent != nullptr ? *parent : GameObject();
}

void NPCInteractor::Start() {
    // The object's name is the save key, so two townspeople with the same name would share one
    // finished errand, and renaming one loses its saved state.
    Key = Townsperson().Name();
    const SaveStore* store = GameServices::StoreOf(*this);
    // The item stays hidden either way: shown only by accepting an open errand.
    if (NPCItem* item = _itemToFind.Get()) item->GameObject().SetActive(false);
    // CompleteErrand writes 1; a missing entry reads as 0 and leaves the errand open.
    if (store != nullptr && store->GetInt(Key, 0) == 1) Townsperson().SetActive(false);
}

void NPCInteractor::LoadMsg() {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayVoiceEffect();
    if (UIManager* ui = UIManager::i.Get())
        ui->ShowChatBox(Msg, this, [self = Ref<NPCInteractor>(this)] {
            if (NPCInteractor* townsperson = self.Get()) townsperson->OnTaskAccepted();
        });
}

void NPCInteractor::OnTaskAccepted() {
    NPCItem* item = _itemToFind.Get();
    if (item == nullptr) {
        LogError("errand of " + Key + ": no item to find");
        return;
    }
    // The item drops this callback if it is disabled before being found, and the request then has
    // to be accepted again.
    item->Init([self = Ref<NPCInteractor>(this)] {
        if (self) self->CompleteErrand();
    });
}

void NPCInteractor::CompleteErrand() {
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(Key, 1);
    if (TaskManager* tasks = TaskManager::i.Get()) tasks->TaskIsComplete(TaskIndex);
    Townsperson().SetActive(false);
    LogInfo("errand of " + Key + " done: task reward " + std::to_string(TaskIndex) + " earned");
}

}  // namespace lh
