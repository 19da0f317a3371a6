// Every game component type a scene file may name, in one list (one line per class, grouped by folder).
#include "game/GameTypes.h"

#include "game/cafe/AllCafeProps.h"
#include "game/cafe/InternetCafeManager.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/customers/Door.h"
#include "game/customers/RestrictedEntery.h"
#include "game/customers/SpawnPoint.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "game/state/CashReward.h"
#include "game/state/CoinAnimator.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCSlot.h"
#include "game/ui/UIManager.h"
#include "platform/ads/ConsentController.h"
#include "platform/core/TypeInfo.h"

namespace lh {

void RegisterGameTypes(TypeRegistry& registry) {
    // game/state
    registry.Add<CashManager>();
    registry.Add<CoinAnimator>();
    registry.Add<CashReward>();
    registry.Add<VfxManager>();
    // game/customers
    registry.Add<AIManager>();
    registry.Add<AIController>();
    registry.Add<CashCollectingRobot>();
    registry.Add<Door>();
    registry.Add<RestrictedEntery>();
    registry.Add<SpawnPoint>();
    // game/stations
    registry.Add<PCSlot>();
    // game/cafe
    registry.Add<InternetCafeManager>();
    registry.Add<AllCafeProps>();
    // game/progress
    registry.Add<LevelManager>();
    registry.Add<TaskManager>();
    // game/ui
    registry.Add<UIManager>();
    // game/services (the consent controller is the ad manager's companion on its object)
    registry.Add<AdsManger>();
    registry.Add<ConsentController>();
}

}  // namespace lh
