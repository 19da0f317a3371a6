// The cafe's props: saving purchases, bringing them out, the showcase after the tablet closes.
#include "game/cafe/AllCafeProps.h"

#include <algorithm>
#include <string>

#include "game/cafe/CafePropsPurchase.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameKeys.h"
#include "game/state/VfxManager.h"
#include "game/stations/OnItemPurchase.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(AllCafeProps)

namespace {
// The guided task that introduces the tablet.
constexpr int kTabletTask = 2;
// s between two props shown by the showcase.
constexpr double kShowInterval = 1.0;
}  // namespace

void AllCafeProps::Describe(TypeBuilder<AllCafeProps>& t) {
    t.Field("_allProps", &AllCafeProps::_allProps)
        .Field("_allPropsItem", &AllCafeProps::_allPropsItem)
        .State("_propsPurchased", &AllCafeProps::_propsPurchased)
        .Method("OnItemPurchased", &AllCafeProps::OnItemPurchased)
        .Method("CheckForItemToSpawn", &AllCafeProps::CheckForItemToSpawn)
        .Method("OnInit", &AllCafeProps::OnInit)
        .Method("OnPCClosed", &AllCafeProps::OnPCClosed)
        .Method("OnSideBarClicke", &AllCafeProps::OnSideBarClicke)
        .Method("PropsSpawning", &AllCafeProps::PropsSpawning);
}

std::string AllCafeProps::PropKey(CafeItems type, int index) {
    return std::string(GameKeys::Key_Props) + std::string(CafeItemName(type)) + std::to_string(index);
}

bool AllCafeProps::HasProp(int index) const {
    return index >= 0 && index < static_cast<int>(_allProps.size()) &&
           _allProps[static_cast<std::size_t>(index)];
}

void AllCafeProps::OnItemPurchased(int index, CafeItems _type) {
    if (!HasProp(index)) {
        LogError("no cafe prop " + std::to_string(index) + " to buy (there are " +
                 std::to_string(_allProps.size()) + ")");
        return;
    }
    SceneObject* prop = _allProps[static_cast<std::size_t>(index)].Get();
    const bool waiting = std::any_of(_propsPurchased.begin(), _propsPurchased.end(),
                                     [prop](const Ref<SceneObject>& p) { return p.Get() == prop; });
    if (waiting) return;
    _propsPurchased.emplace_back(prop);
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(PropKey(_type, index), 1);
}

void AllCafeProps::CheckForItemToSpawn() {
    const SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    for (std::size_t k = 0; k < _allPropsItem.size() && k < _allProps.size(); ++k) {
        const CafePropsPurchase* entry = _allPropsItem[k].Get();
        SceneObject* prop = _allProps[k].Get();
        if (entry == nullptr || prop == nullptr) continue;
        if (store->GetInt(PropKey(entry->_type, static_cast<int>(k)), -1) == 1) prop->SetActive(true);
    }
}

void AllCafeProps::OnInit() {
    CheckForItemToSpawn();
}

void AllCafeProps::OnPCClosed() {
    const LevelManager* level = LevelManager::i.Get();
    if (level != nullptr && level->_currentTaskIndex == kTabletTask) {
        if (UIManager* ui = UIManager::i.Get()) ui->TaskComplete(GuidedTask::Tablet);
    }
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    if (!_propsPurchased.empty()) StartCoroutine("PropsSpawning", PropsSpawning());
}

void AllCafeProps::OnSideBarClicke(int /*i*/) {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
}

Routine AllCafeProps::PropsSpawning() {
    const Ref<OnItemPurchase> showcase = GetWorld().FindObjectOfType<OnItemPurchase>();
    // Walked by index: the list may grow while the showcase plays (a purchase made meanwhile).
    for (std::size_t k = 0; k < _propsPurchased.size(); ++k) {
        if (OnItemPurchase* view = showcase.Get()) view->onItemPurchase(_propsPurchased[k].Get());
        co_await WaitForSeconds(kShowInterval);
    }
    if (OnItemPurchase* view = showcase.Get()) view->OnFinish();
    _propsPurchased.clear();
}

}  // namespace lh
