// Every game component type a scene file may name, in one list (one line per class, grouped by folder).
#include "game/GameTypes.h"

#include "game/cafe/AllCafeProps.h"
#include "game/cafe/CafePropsPurchase.h"
#include "game/cafe/CafeUpgrader.h"
#include "game/cafe/InternetCafeManager.h"
#include "game/cafe/Neon.h"
#include "game/cafe/PCScreen.h"
#include "game/cafe/ReviewsCenter.h"
#include "game/cafe/TextureItem.h"
#include "game/cafe/UsersReviews.h"
#include "game/characters/CharacterSelection.h"
#include "game/characters/CharacterSwaper.h"
#include "game/characters/FightClub.h"
#include "game/characters/FighterAI.h"
#include "game/characters/OnPlayerDied.h"
#include "game/characters/PlayerSelection.h"
#include "game/characters/RespawnAIAfterDeath.h"
#include "game/characters/ResturantManager.h"
#include "game/characters/TournmentRuleChecker.h"
#include "game/chores/ActionTODo.h"
#include "game/chores/CustomTelepoter.h"
#include "game/chores/ElectricCircle.h"
#include "game/chores/ElectricTask.h"
#include "game/chores/MemoryGame.h"
#include "game/chores/MovePoint.h"
#include "game/chores/NPCInteractor.h"
#include "game/chores/NPCItem.h"
#include "game/chores/NumberGame.h"
#include "game/chores/ObjectPicker.h"
#include "game/chores/PlayerAction.h"
#include "game/chores/RecycleBin.h"
#include "game/chores/TaskObjects.h"
#include "game/chores/Wire.h"
#include "game/chores/vTeleport.h"
#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/customers/CollectMoney.h"
#include "game/customers/Door.h"
#include "game/customers/RestrictedEntery.h"
#include "game/customers/RoboInteraction.h"
#include "game/customers/SpawnPoint.h"
#include "game/progress/AchievementsManager.h"
#include "game/progress/DailyReward_Custom.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskAndRewards.h"
#include "game/progress/TaskItem.h"
#include "game/progress/TaskManager.h"
#include "game/services/AdsManger.h"
#include "game/services/GameAnalytics_Custom.h"
#include "game/services/InternetCheck.h"
#include "game/services/Notisfication.h"
#include "game/services/Shop.h"
#include "game/state/CashManager.h"
#include "game/state/CashReward.h"
#include "game/state/CoinAnimator.h"
#include "game/state/VfxManager.h"
#include "game/stations/AnimationTrigger.h"
#include "game/stations/ObjectSpawn.h"
#include "game/stations/OnItemPurchase.h"
#include "game/stations/PCComponent.h"
#include "game/stations/PCEditScreen.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PCTree.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/stations/PcPurchaseShop.h"
#include "game/stations/PcTrigger.h"
#include "game/stations/ShopSellector.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PanelSpot.h"
#include "game/ui/PlayerVitals.h"
#include "game/ui/SPlash.h"
#include "game/ui/Setting.h"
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
    registry.Add<CollectMoney>();
    registry.Add<RoboInteraction>();
    registry.Add<Door>();
    registry.Add<RestrictedEntery>();
    registry.Add<SpawnPoint>();
    // game/stations
    registry.Add<PCSlot>();
    registry.Add<PcComponentsSpawner>();
    registry.Add<ObjectSpawn>();
    registry.Add<PC_Table>();
    registry.Add<PC_Chair>();
    registry.Add<PC_Monitor>();
    registry.Add<PC_CPU>();
    registry.Add<PC_Mouse>();
    registry.Add<PC_Keyboard>();
    registry.Add<OnItemPurchase>();
    registry.Add<PcTrigger>();
    registry.Add<AnimationTrigger>();
    registry.Add<PcPurchaseShop>();
    registry.Add<PCComponent>();
    registry.Add<ShopSellector>();
    registry.Add<PCTree>();
    registry.Add<PCEditScreen>();
    // game/cafe
    registry.Add<InternetCafeManager>();
    registry.Add<AllCafeProps>();
    registry.Add<CafePropsPurchase>();
    registry.Add<TextureItem>();
    registry.Add<Neon>();
    registry.Add<UsersReviews>();
    registry.Add<ReviewsCenter>();
    registry.Add<PCScreen>();
    registry.Add<CafeUpgrader>();
    // game/chores
    registry.Add<PlayerAction>();
    registry.Add<ObjectPicker>();
    registry.Add<ActionTODo>();
    registry.Add<RecycleBin>();
    registry.Add<ElectricTask>();
    registry.Add<MovePoint>();
    registry.Add<Wire>();
    registry.Add<ElectricCircle>();
    registry.Add<MemoryGame>();
    registry.Add<NumberGame>();
    registry.Add<NPCInteractor>();
    registry.Add<NPCItem>();
    registry.Add<vTeleport>();
    registry.Add<CustomTelepoter>();
    // game/progress
    registry.Add<LevelManager>();
    registry.Add<TaskManager>();
    registry.Add<TaskAndRewards>();
    registry.Add<TaskItem>();
    registry.Add<DailyReward_Custom>();
    registry.Add<AchievementsManager>();
    registry.Add<TaskObjects>();
    // game/characters
    registry.Add<CharacterSwaper>();
    registry.Add<CharacterSelection>();
    registry.Add<PlayerSelection>();
    // game/ui
    registry.Add<UIManager>();
    registry.Add<Setting>();
    registry.Add<SPlash>();
    registry.Add<MainMenu>();
    registry.Add<PanelSpot>();
    registry.Add<PlayerVitals>();
    registry.Add<FightClub>();
    registry.Add<FighterAI>();
    registry.Add<TournmentRuleChecker>();
    registry.Add<RespawnAIAfterDeath>();
    registry.Add<OnPlayerDied>();
    registry.Add<ResturantManager>();
    // game/services (the consent controller is the ad manager's companion on its object)
    registry.Add<AdsManger>();
    registry.Add<GameAnalytics_Custom>();
    registry.Add<ConsentController>();
    registry.Add<Notisfication>();
    registry.Add<InternetCheck>();
    registry.Add<Shop>();
}

}  // namespace lh
