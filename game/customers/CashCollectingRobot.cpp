// The robot's queue of waiting customers.
#include "game/customers/CashCollectingRobot.h"

#include <algorithm>

#include "game/state/MethodArgs.h"

namespace lh {

LH_DEFINE_COMPONENT(CashCollectingRobot)

void CashCollectingRobot::Describe(TypeBuilder<CashCollectingRobot>& t) {
    t.Field("_positiontoGo", &CashCollectingRobot::_positiontoGo)
        .Field("isPurhcased", &CashCollectingRobot::isPurhcased)
        .Method("CollectCashFrom", &CashCollectingRobot::CollectCashFrom)
        .Method("CashCollectedFrom", &CashCollectingRobot::CashCollectedFrom);
}

void CashCollectingRobot::CollectCashFrom(SceneObject* pos) {
    if (isPurhcased && pos != nullptr) _positiontoGo.emplace_back(pos);
}

void CashCollectingRobot::CashCollectedFrom(SceneObject* npc) {
    auto it = std::find_if(_positiontoGo.begin(), _positiontoGo.end(),
                           [npc](const Ref<SceneObject>& r) { return r.Get() == npc; });
    if (it != _positiontoGo.end()) _positiontoGo.erase(it);
}

}  // namespace lh
