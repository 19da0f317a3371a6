// Judging the wiring board's connections.
#include "game/chores/ElectricTask.h"

#include <utility>

#include "game/chores/MovePoint.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace lh {

// Swaps the player's view for a wiring board and counts matching pairs of points. MovePoint calls
// CheckForType when the pointer enters a point and OnRelase when a drag ends; _movePoint1 and _tag
// hold the open half of a pair between those calls. The third pair leads to ElectricTaskComplete,
// which undoes the swap made by Init and reports to the UIManager.
LH_DEFINE_COMPONENT(ElectricTask)

namespace {
constexpr int kConnectionsNeeded = 3;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void ElectricTask::Describe(TypeBuilder<ElectricTask>& t) {
    t.Field("_electricTask", &ElectricTask::_electricTask)
        .Field("_playerCam", &ElectricTask::_playerCam)
        .Field("_playerCanvas", &ElectricTask::_playerCanvas)
        .Field("_touchImage", &ElectricTask::_touchImage)
        .State("_movePoint1", &ElectricTask::_movePoint1)
        .State("_movePoint2", &ElectricTask::_movePoint2)
        .State("_tag", &ElectricTask::_tag)
        .State("count", &ElectricTask::count)
        .State("completeIsCall", &ElectricTask::completeIsCall)
        .Method("Init", &ElectricTask::Init)
        .Method("CheckForType", &ElectricTask::CheckForType)
        .Method("OnRelase", &ElectricTask::OnRelase)
        .Method("ElectricTaskComplete", &ElectricTask::ElectricTaskComplete);
}

void ElectricTask::Init() {
    // Opened again after the repair it could never be closed: the board has nothing left to do.
    if (completeIsCall) return;
    Show(_playerCam, false);
    Show(_electricTask, true);
    Show(_playerCanvas, false);
    if (Image* touch = _touchImage.Get()) touch->SetEnabled(false);
}

// While a point tagged A is held, entering one tagged B or the held point again changes nothing;
// entering another A makes the pair and raises count by one.
void ElectricTask::CheckForType(MovePoint* point, std::string tag) {
    if (point == nullptr) return;
    MovePoint* held = _movePoint1.Get();
    if (held == nullptr) {
        _movePoint1 = point;
        _tag = std::move(tag);
    } else if (tag == _tag && point != held) {
        // The local position is copied, so the two ends line up on the board only if their parents
        // share the same placement.
        if (SceneObject* heldObject = &held->GameObject())
            heldObject->SetLocalPosition(point->GameObject().LocalPosition());
        if (SceneObject* cap = point->GameObject().Child(0)) cap->SetActive(false);
        // Both ends stay where they met: neither answers the pointer any more.
        GetWorld().Destroy(held);
        GetWorld().Destroy(point);
        // Emptied so that the next point entered opens a new pair; _tag may stay stale because it
        // is overwritten before it is compared again.
        _movePoint1 = nullptr;
        _movePoint2 = nullptr;
        ++count;
    }
    if (count >= kConnectionsNeeded) ElectricTaskComplete();
}

void ElectricTask::OnRelase(MovePoint* point) {
    LogInfo("OnRealse Callse");
    // A release by a point other than the held one leaves the open pair alone.
    if (_movePoint1 && _movePoint1.Get() == point) {
        _movePoint1 = nullptr;
        _tag.clear();
    }
}

void ElectricTask::ElectricTaskComplete() {
    if (completeIsCall) return;
    Show(_playerCam, true);
    Show(_playerCanvas, true);
    if (Image* touch = _touchImage.Get()) touch->SetEnabled(true);
    Show(_electricTask, false);
    if (UIManager* ui = UIManager::i.Get()) ui->TaskComplete(GuidedTask::Wiring);
    completeIsCall = true;
}

}  // namespace lh
