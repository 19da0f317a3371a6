// The cafe tablet: its tutorial, tabs and page rewards.
#include "game/cafe/PCScreen.h"

#include "game/progress/LevelManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameTypesShared.h"
#include "game/stations/ShopSellector.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

// Runs the tablet's screen: which tab it opens on, the guided task's panel and hand, and two
// buttons that pay for opening a page. The guided behaviour hangs on LevelManager's current task
// index, asked afresh at each call, so the same buttons do nothing extra once that task has
// passed. Tab changes go through the ShopSellector, and the page rewards are remembered in the
// store.
LH_DEFINE_COMPONENT(PCScreen)

namespace {
// The guided task that introduces the tablet.
constexpr int kTabletTask = 2;
// These numbers are positions in the tab row, so they must change along with the order of the tabs
// in the scene.
constexpr int kNeonTab = 1;
constexpr int kPaintTab = 2;
constexpr int kPropsTab = 3;
constexpr int kPageReward = 250;  // cash

bool InTabletTask() {
    const LevelManager* level = LevelManager::i.Get();
    return level != nullptr && level->_currentTaskIndex == kTabletTask;
}
}  // namespace

void PCScreen::Describe(TypeBuilder<PCScreen>& t) {
    t.Field("_tutorialPanel", &PCScreen::_tutorialPanel)
        .Field("_hand", &PCScreen::_hand)
        .Field("shopSellector", &PCScreen::shopSellector)
        .Field("gameStorePage", &PCScreen::gameStorePage)
        .Field("videoPage", &PCScreen::videoPage)
        .Method("EnablePcScreen", &PCScreen::EnablePcScreen)
        .Method("OpenShopForProps", &PCScreen::OpenShopForProps)
        .Method("MoveHand", &PCScreen::MoveHand)
        .Method("OnBuyPaint", &PCScreen::OnBuyPaint)
        .Method("OnDownloadGame", &PCScreen::OnDownloadGame)
        .Method("OnSub", &PCScreen::OnSub)
        .Method("OnChangeName", &PCScreen::OnChangeName);
}

void PCScreen::OnEnable() {
    const bool tutorial = InTabletTask();
    // Set on every showing, not only during the task, so that the panel and hand disappear the
    // first time the tablet opens after it.
    SetShown(_tutorialPanel, tutorial);
    SetShown(_hand, tutorial);
    if (!tutorial) return;
    if (ShopSellector* tabs = shopSellector.Get()) tabs->OnTopBarCicked(kNeonTab);
}

void PCScreen::EnablePcScreen() {
    GameObject().SetActive(true);
}

void PCScreen::OpenShopForProps() {
    // Shown first, so the tab row applies its own rule now; the flag then holds for the next showing.
    GameObject().SetActive(true);
    ShopSellector* tabs = shopSellector.Get();
    if (tabs == nullptr) return;
    tabs->DonotEnableOn = true;
    // Chosen last, so the props tab wins over whatever tab was picked while the tablet was being
    // shown, such as the neon tab of the guided task.
    tabs->OnTopBarCicked(kPropsTab);
}

void PCScreen::MoveHand(SceneObject* g) {
    if (!InTabletTask() || g == nullptr) return;
    if (SceneObject* hand = _hand.Get()) hand->SetPosition(g->Position());
}

void PCScreen::OnBuyPaint() {
    if (!InTabletTask()) return;
    if (ShopSellector* tabs = shopSellector.Get()) tabs->OnTopBarCicked(kPaintTab);
}

void PCScreen::OnDownloadGame() {
    // Each button has its own key, so both rewards can be earned, 500 in all.
    PageReward("GameDownloaded", gameStorePage);
}

void PCScreen::OnSub() {
    PageReward("Sub", videoPage);
}

void PCScreen::OnChangeName() {
    // The cafe is named on the take-over panel; the tablet only says where.
    LogInfo("Tablet: the cafe's name is set when the cafe is taken over");
}

void PCScreen::PageReward(const char* key, const std::string& page) {
    SaveStore* store = GameServices::StoreOf(*this);
    // Without a store the reward could not be remembered, so nothing is opened or paid. Once paid,
    // a further press does not open the page either.
    if (store == nullptr || store->GetInt(key, 0) != 0) return;
    // Recorded before the page opens, because opening it can send the game to the background; the
    // reward then cannot be collected again on return.
    store->SetInt(key, 1);
    if (Devices* device = GetWorld().GetService<Devices>()) device->OpenUrl(page);
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(kPageReward, true, CashKind::Reward);
}

}  // namespace lh
