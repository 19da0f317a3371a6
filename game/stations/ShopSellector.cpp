// Opening and closing the tabs of a catalogue's tab row.
#include "game/stations/ShopSellector.h"

#include <iterator>

#include "game/progress/LevelManager.h"
#include "game/state/GameTypesShared.h"
#include "game/state/VfxManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace lh {

LH_DEFINE_COMPONENT(ShopSellector)

namespace {
constexpr Color kOpenHead{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kClosedHead{1.0f, 1.0f, 1.0f, 1.0f};
// The cafe tablet's guided task: the tablet opens its own tab.
constexpr int kTabletTask = 2;
}  // namespace

void ShopSellector::Describe(TypeBuilder<ShopSellector>& t) {
    t.Field("_topTable", &ShopSellector::_topTable)
        .Field("_topChair", &ShopSellector::_topChair)
        .Field("_topMonitor", &ShopSellector::_topMonitor)
        .Field("_topCpu", &ShopSellector::_topCpu)
        .Field("_topMouse", &ShopSellector::_topMouse)
        .Field("_topKeyboard", &ShopSellector::_topKeyboard)
        .Field("_contentTable", &ShopSellector::_contentTable)
        .Field("_contentChair", &ShopSellector::_contentChair)
        .Field("_contentMonitor", &ShopSellector::_contentMonitor)
        .Field("_contentCpu", &ShopSellector::_contentCpu)
        .Field("_contentMouse", &ShopSellector::_contentMouse)
        .Field("_contentKeyboard", &ShopSellector::_contentKeyboard)
        .State("_lastEnable", &ShopSellector::_lastEnable)
        .State("DonotEnableOn", &ShopSellector::DonotEnableOn)
        .Method("OnTopBarCicked", &ShopSellector::OnTopBarCicked)
        .Method("SetState", &ShopSellector::SetState);
}

void ShopSellector::OnEnable() {
    if (DonotEnableOn) {
        DonotEnableOn = false;
        return;
    }
    const LevelManager* level = LevelManager::i.Get();
    if (level != nullptr && level->_currentTaskIndex == kTabletTask) return;
    OnTopBarCicked(0);
}

void ShopSellector::OnTopBarCicked(int currentToEnable) {
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    if (currentToEnable == _lastEnable) return;
    if (_lastEnable != -1) SetState(_lastEnable, false);
    _lastEnable = currentToEnable;
    SetState(currentToEnable, true);
}

void ShopSellector::SetState(int index, bool v) {
    LogInfo("Setting state" + std::to_string(index) + BoolText(v));
    // Heads and contents in tab order.
    static constexpr Ref<Image> ShopSellector::*kHeads[] = {
        &ShopSellector::_topTable, &ShopSellector::_topChair, &ShopSellector::_topMonitor,
        &ShopSellector::_topCpu,   &ShopSellector::_topMouse, &ShopSellector::_topKeyboard};
    static constexpr Ref<SceneObject> ShopSellector::*kContents[] = {
        &ShopSellector::_contentTable, &ShopSellector::_contentChair, &ShopSellector::_contentMonitor,
        &ShopSellector::_contentCpu,   &ShopSellector::_contentMouse, &ShopSellector::_contentKeyboard};
    if (index < 0 || index >= static_cast<int>(std::size(kHeads))) return;
    Image* head = (this->*kHeads[index]).Get();
    SceneObject* content = (this->*kContents[index]).Get();
    if (head != nullptr) head->color = v ? kOpenHead : kClosedHead;
    if (content != nullptr) content->SetActive(v);
}

}  // namespace lh
