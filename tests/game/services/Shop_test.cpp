// The shop's download offer: paid once, and only for a page that really opened.
#include <gtest/gtest.h>

#include <memory>

#include "game/services/Shop.h"
#include "game/state/CashManager.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// A browser that will not open anything (no browser on the machine, a refused address).
class RefusingOpener : public UrlOpener {
  public:
    bool Open(std::string_view /*url*/, Log& /*log*/) override { return false; }
};

// The shop works against three partners: the Devices service that opens the page, the cash ledger
// that gets paid and the save store that remembers the payment. The fresh save is opened before
// the world is built, so no downloaded key exists when the shop starts.
class ShopTest : public GameTest {
  protected:
    void SetUp() override {
        log.SetMuted(true);
        OpenFreshSave("lanhouse_shop_");
        NewWorld();
        devices = &world->AddService<Devices>(log);
        world->BeginLoadBatch();
        cash = world->CreateObject("Managers")->AddComponent<CashManager>();
        SceneObject* panel = world->CreateObject("ShopPanel");
        shop = panel->AddComponent<Shop>();
        download = world->CreateObject("Download", panel);
        watchVideo = world->CreateObject("WatchVideo", panel);
        // Hidden at first, so finding it active at the end proves that the paid download swapped
        // the two buttons.
        watchVideo->SetActive(false);
        // Wired before the batch closes and the first step runs, so the shop has both buttons from
        // its first frame.
        shop->_download = download;
        shop->_watchVideo = watchVideo;
        world->EndLoadBatch();
        world->Step(1.0 / 60);
    }

    Devices* devices = nullptr;
    CashManager* cash = nullptr;
    Shop* shop = nullptr;
    SceneObject* download = nullptr;
    SceneObject* watchVideo = nullptr;
};

TEST_F(ShopTest, DownloadPaysOnlyWhenThePageOpenedAndThenNeverAgain) {
    devices->SetUrlOpener(std::make_unique<RefusingOpener>());
    shop->GameDownload();
    EXPECT_EQ(cash->_currentCash, 0);
    EXPECT_FALSE(store->HasKey(Shop::kDownloadedKey)) << "the offer stays open";
    EXPECT_TRUE(download->ActiveSelf());

    // Null takes the refusing opener away again; the same call must now count as opened.
    devices->SetUrlOpener(nullptr);
    shop->GameDownload();
    EXPECT_EQ(cash->_currentCash, Shop::kDownloadReward);
    EXPECT_EQ(store->GetInt(Shop::kDownloadedKey), 1);
    EXPECT_FALSE(download->ActiveSelf());
    EXPECT_TRUE(watchVideo->ActiveSelf());

    // The key already holds 1, so a third call must leave one reward in the balance, not two.
    shop->GameDownload();
    EXPECT_EQ(cash->_currentCash, Shop::kDownloadReward);
}

}  // namespace
}  // namespace lh
