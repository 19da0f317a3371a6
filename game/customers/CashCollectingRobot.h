// The cash-collecting robot as the customers reach it: its queue of waiting customers.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Drives from one waiting customer to the next and takes their money once the player has bought it.
// For now it keeps the queue only; driving, collecting and buying come with the robot itself.
class CashCollectingRobot : public Component {
    LH_COMPONENT(CashCollectingRobot, Component)
  public:
    // Payment triggers of waiting customers, in the order they started waiting; the first is the target.
    std::vector<Ref<SceneObject>> _positiontoGo;
    // Bought with cash; until then nobody is queued.
    bool isPurhcased = false;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CashCollectingRobot>& t);
    // Queues a customer who starts waiting to pay (only once the robot is bought).
    void CollectCashFrom(SceneObject* pos);
    // Drops a customer the player has just collected from.
    void CashCollectedFrom(SceneObject* npc);
};

}  // namespace lh
