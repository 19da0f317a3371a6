// The PC purchase shop: picks, the component tree, the receipt and its discount, paying (or not) and
// the guided mode that leads from tab to tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/LevelManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCComponent.h"
#include "game/stations/PCTree.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/stations/PcPurchaseShop.h"
#include "game/stations/PurchaseText.h"
#include "game/stations/ShopSellector.h"
#include "game/ui/UIManager.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

constexpr int kModels = 3;

template <class T>
T& Got(T* p) {
    if (p == nullptr) std::abort();
    return *p;
}

// Kinds in tab order: tab 4 is the mouse, tab 5 the keyboard.
constexpr PcComponents kTabKinds[] = {PcComponents::Table, PcComponents::Chair, PcComponents::Monitor,
                                      PcComponents::CPU,   PcComponents::Mouse, PcComponents::Keyboard};

// The hub's object with the shop, its tree and its panels, the ledger, the task chain and a part
// catalogue of three models per kind; the player stands at station PC1.
class ShopTest : public GameTest {
  protected:
    // A new save with `cash` and PC1's stored table (-1: none), then the scene.
    void Load(int cash, int storedTable = -1, int taskIndex = 5) {
        OpenFreshSave("lanhouse_shop_");
        store->SetInt(GameKeys::Key_Cash, cash);
        if (storedTable != -1) store->SetInt("tablePC1", storedTable);
        NewWorld();
        world->BeginLoadBatch();
        ledger = world->CreateObject("Ledger")->AddComponent<CashManager>();
        level = world->CreateObject("Level")->AddComponent<LevelManager>();
        store->SetInt(GameKeys::Key_TaskIndex, taskIndex);  // the task chain sets it up when it starts
        auto* spawner = world->CreateObject("Spawner")->AddComponent<PcComponentsSpawner>();
        SceneObject* templates = world->CreateObject("Templates");
        templates->SetActive(false);
        for (auto* list : {&spawner->_tables, &spawner->_chair, &spawner->_monitor, &spawner->_cpu,
                           &spawner->_mouse, &spawner->_keyboard}) {
            for (int k = 0; k < kModels; ++k) list->emplace_back(world->CreateObject("Model", templates));
        }
        SceneObject* hudObject = world->CreateObject("HUD");
        hub = hudObject->AddComponent<UIManager>();
        hub->_shopPanel = Hidden("LowCash", hudObject);
        shop = hudObject->AddComponent<PcPurchaseShop>();
        tree = hudObject->AddComponent<PCTree>();
        MakeScreen(hudObject);
        world->EndLoadBatch();
        world->Step(kFrame);
        log.ClearCaptured();
    }
    SceneObject* Hidden(const char* name, SceneObject* parent) {
        SceneObject* o = world->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    void MakeScreen(SceneObject* hudObject) {
        SceneObject* screen = Hidden("PcShop", hudObject);
        shop->_pcPurchasePanel = screen;
        SceneObject* catalogue = world->CreateObject("Catalogue", screen);
        shop->_shopPanel = catalogue;
        row = catalogue->AddComponent<ShopSellector>();
        Ref<Image> ShopSellector::*heads[] = {&ShopSellector::_topTable,   &ShopSellector::_topChair,
                                              &ShopSellector::_topMonitor, &ShopSellector::_topCpu,
                                              &ShopSellector::_topMouse,   &ShopSellector::_topKeyboard};
        Ref<SceneObject> ShopSellector::*contents[] = {
            &ShopSellector::_contentTable, &ShopSellector::_contentChair, &ShopSellector::_contentMonitor,
            &ShopSellector::_contentCpu,   &ShopSellector::_contentMouse, &ShopSellector::_contentKeyboard};
        for (int tab = 0; tab < 6; ++tab) {
            row->*heads[tab] = world->CreateObject("Head", catalogue)->AddComponent<Image>();
            SceneObject* content = Hidden("Content", catalogue);
            row->*contents[tab] = content;
            for (int k = 0; k < kModels; ++k) {
                SceneObject* entryObject = world->CreateObject("Entry", content);
                entryObject->AddComponent<Image>();
                auto* entry = entryObject->AddComponent<PCComponent>();
                entryObject->AddComponent<Button>()->AddListener([entry] { entry->OnClick(); });
                entry->_selfType = kTabKinds[tab];
                entry->_selfIndex = k;
                entry->_selfPrice = world->CreateObject("Price", entryObject)->AddComponent<Text>();
                entry->_selectedColor = Color{0, 1, 0, 1};
                entries[tab][k] = entry;
            }
        }
        buy = world->CreateObject("Buy", catalogue)->AddComponent<Button>();
        shop->_pcPurchaseButton = buy;
        SceneObject* receipt = Hidden("Receipt", screen);
        shop->_reciptPanel = receipt;
        for (auto line :
             {&PcPurchaseShop::_tablePrice, &PcPurchaseShop::_chairPrice, &PcPurchaseShop::_monitorPrice,
              &PcPurchaseShop::_cpuPrice, &PcPurchaseShop::_mousePrice, &PcPurchaseShop::_keyboardPrice,
              &PcPurchaseShop::_totalPriceText, &PcPurchaseShop::_disscoutText, &PcPurchaseShop::_reasonText})
            shop->*line = world->CreateObject("Line", receipt)->AddComponent<Text>();
        shop->handPositon = Hidden("Hand", screen);
        Ref<Image> PCTree::*images[] = {&PCTree::_tableImage, &PCTree::_chairImage, &PCTree::_monitorImage,
                                        &PCTree::_pcImage,    &PCTree::_mouseImage, &PCTree::_KeyboardImage};
        for (auto image : images)
            tree->*image = world->CreateObject("TreeImage", screen)->AddComponent<Image>();
        tree->_tables = {"t0", "t1", "t2"};
        tree->_chairs = {"c0", "c1", "c2"};
        tree->_monitors = {"m0", "m1", "m2"};
        tree->_pc = {"p0", "p1", "p2"};
        tree->_mouse = {"mu0", "mu1", "mu2"};
        tree->_keyboard = {"k0", "k1", "k2"};
        tree->_unkonwSprite = "unknown";
    }
    // The player at PC1's option panel: the hub holds the station's purchase handler.
    void StandAtStation(const char* key = "PC1") {
        hub->ShowPCOption(
            true,
            [this, station = std::string(key)](bool v, const PcParts& parts) {
                if (v) handed.push_back(station + " " + PurchaseText::Format(parts));
            },
            key);
    }
    // The player opens the shop from the station's option panel.
    void OpenShop() {
        StandAtStation();
        hub->OpenPCPurcasePanel();
        ASSERT_TRUE(Got(shop->_pcPurchasePanel.Get()).ActiveSelf());
    }
    // Clicks catalogue entry `model` of tab `tab`, opening the tab first as the player would.
    void Pick(int tab, int model) {
        row->OnTopBarCicked(tab);
        Got(entries[tab][model]->GetComponent<Button>()).Press();
    }
    const std::string& TextOf(Ref<Text> PcPurchaseShop::*line) const { return Got((shop->*line).Get()).text; }
    bool Shown(const Ref<SceneObject>& o) const { return Got(o.Get()).ActiveInHierarchy(); }

    CashManager* ledger = nullptr;
    LevelManager* level = nullptr;
    UIManager* hub = nullptr;
    PcPurchaseShop* shop = nullptr;
    PCTree* tree = nullptr;
    ShopSellector* row = nullptr;
    PCComponent* entries[6][kModels] = {};
    Button* buy = nullptr;
    std::vector<std::string> handed;  // "key text" of each purchase a station got
};

TEST_F(ShopTest, PurchaseButtonIsUsableOnceTheStationHasOrGetsATable) {
    struct Case {
        const char* what;
        int storedTable;
        int tab;
        int model;
        bool usable;
    };
    const Case cases[] = {
        {"a table there, a chair picked", kModels - 1, 1, 0, true},
        // The station counts a table the catalogue lacks as none: a chair alone would leave it tableless.
        {"a table the catalogue lacks, a chair picked", kModels, 1, 0, false},
        {"empty station, a chair picked", -1, 1, 0, false},
        {"empty station, a table picked", -1, 0, 1, true},
    };
    for (const Case& c : cases) {
        Load(10000, c.storedTable);
        OpenShop();
        EXPECT_FALSE(buy->interactable) << c.what;
        Pick(c.tab, c.model);
        EXPECT_EQ(buy->interactable, c.usable) << c.what;
    }
}

TEST_F(ShopTest, PayingTakesTheTotalAndHandsTheStationThePurchaseText) {
    Load(10000, 3);
    OpenShop();
    Pick(1, 0);
    buy->Press();
    shop->OnItemsSelected();
    EXPECT_EQ(shop->_totalPrice, 150);
    shop->OnMakePurchase();
    EXPECT_EQ(ledger->_currentCash, 9850);
    EXPECT_EQ(store->GetInt(GameKeys::Key_Cash), 9850);
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0], "PC1 -1:0:-1:-1:-1:-1");
    EXPECT_EQ(shop->_componentsPurchased, "-1:0:-1:-1:-1:-1");
    EXPECT_FALSE(Shown(shop->_pcPurchasePanel));
    EXPECT_FALSE(Got(shop->_reciptPanel.Get()).ActiveSelf());
}

TEST_F(ShopTest, ReceiptPricesEachPickAndAVideoTakesAQuarterOffUntilTheReceiptIsOpenedAgain) {
    Load(10000);
    OpenShop();
    Pick(0, 0);
    Pick(1, 0);
    Pick(3, 1);
    shop->OnItemsSelected();
    EXPECT_TRUE(Shown(shop->_reciptPanel));
    EXPECT_FALSE(Shown(shop->_shopPanel));
    EXPECT_EQ(TextOf(&PcPurchaseShop::_tablePrice), "400");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_chairPrice), "150");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_monitorPrice), "0");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_cpuPrice), "1000");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_mousePrice), "0");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_keyboardPrice), "0");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_totalPriceText), "1550");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_disscoutText), "Disscount 25% 387");

    Value none;
    std::string error;
    ASSERT_TRUE(shop->CallMethod("OnRewardDiscount", {}, none, error)) << error;  // the video was watched
    EXPECT_EQ(shop->_totalPrice, 1163);
    EXPECT_EQ(TextOf(&PcPurchaseShop::_totalPriceText), "1163");
    EXPECT_EQ(TextOf(&PcPurchaseShop::_disscoutText), "Disscount 25% 387");

    shop->OnBackReciptPanel();
    EXPECT_TRUE(Shown(shop->_shopPanel));
    EXPECT_EQ(shop->_pcCPU, 1);
    shop->OnItemsSelected();
    EXPECT_EQ(shop->_totalPrice, 1550);
}

TEST_F(ShopTest, TooLittleCashOpensTheHubsShopPanelAndChangesNothing) {
    struct Case {
        int cash;
        bool paid;
    };
    const Case cases[] = {{550, true}, {549, false}, {0, false}};
    for (const Case& c : cases) {
        Load(c.cash);
        OpenShop();
        Pick(0, 0);
        Pick(1, 0);
        shop->OnItemsSelected();
        shop->OnMakePurchase();
        EXPECT_EQ(ledger->_currentCash, c.paid ? 0 : c.cash) << c.cash;
        EXPECT_EQ(handed.size(), c.paid ? 1U : 0U) << c.cash;
        EXPECT_EQ(Got(hub->_shopPanel.Get()).ActiveSelf(), !c.paid) << c.cash;
        EXPECT_EQ(Shown(shop->_reciptPanel), !c.paid) << c.cash;
        handed.clear();
    }
}

TEST_F(ShopTest, CashIsTakenOnlyWhenTheStationThatOpenedTheShopGetsTheParts) {
    // The player walks out of the station's trigger, or on to another unfinished station, while
    // choosing: the parts still go to the station that opened the shop.
    Load(10000);
    OpenShop();
    Pick(0, 0);
    shop->OnItemsSelected();
    hub->ShowPCOption(false, nullptr, "");
    StandAtStation("PC2");
    shop->OnMakePurchase();
    EXPECT_EQ(ledger->_currentCash, 9600);
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0], "PC1 0:-1:-1:-1:-1:-1");

    // A shop opened other than from a station's option panel has nowhere to send the parts.
    handed.clear();
    hub->ShowPCOption(false, nullptr, "");
    shop->OnEnablePurchasePc("PC1");
    Pick(0, 0);
    shop->OnItemsSelected();
    shop->OnMakePurchase();
    EXPECT_EQ(ledger->_currentCash, 9600);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(log.CapturedContains("no cash taken"));
    // The receipt stays up for the same station, saying why.
    EXPECT_TRUE(Shown(shop->_reciptPanel));
    EXPECT_EQ(shop->_currentSlotKey, "PC1");
    EXPECT_EQ(shop->_totalPrice, 400);
    EXPECT_NE(TextOf(&PcPurchaseShop::_reasonText), "");
    shop->OnBackReciptPanel();
    shop->OnItemsSelected();
    EXPECT_EQ(TextOf(&PcPurchaseShop::_reasonText), "") << "a fresh receipt starts without the reason";
}

TEST_F(ShopTest, EntriesShowTheirPriceAndOnlyTheFirstModelsDuringTheCheapPartsTask) {
    Load(10000, -1, 3);
    OpenShop();
    row->OnTopBarCicked(3);
    EXPECT_EQ(Got(entries[3][2]->_selfPrice.Get()).text, "1500");
    row->OnTopBarCicked(4);
    EXPECT_EQ(Got(entries[4][1]->_selfPrice.Get()).text, "100");
    EXPECT_TRUE(Got(entries[4][0]->GetComponent<Button>()).interactable);
    EXPECT_FALSE(Got(entries[4][1]->GetComponent<Button>()).interactable);
    entries[4][1]->OnClick();
    EXPECT_EQ(shop->_pcMouse, -1);
    entries[4][0]->OnClick();
    EXPECT_EQ(shop->_pcMouse, 0);
}

TEST_F(ShopTest, SelectionColourMovesOnlyBetweenEntriesOfOneKind) {
    Load(10000);
    OpenShop();
    const Color plain = entries[0][0]->_defualtColor;
    const Color picked = entries[0][0]->_selectedColor;
    auto colour = [](const PCComponent* e) { return Got(e->GetComponent<Image>()).color; };
    Pick(0, 0);
    EXPECT_EQ(colour(entries[0][0]), picked);
    Pick(0, 2);
    EXPECT_EQ(colour(entries[0][0]), plain);
    EXPECT_EQ(colour(entries[0][2]), picked);
    Pick(1, 1);
    EXPECT_EQ(colour(entries[0][2]), picked);  // another kind leaves the table's entry coloured
    EXPECT_EQ(shop->_lastComponentType, PcComponents::Chair);
    EXPECT_EQ(shop->_lastComponentSelected.Get(), entries[1][1]);
}

TEST_F(ShopTest, TreeShowsTheStationsPartsThenEachPick) {
    Load(10000, 1);
    store->SetInt("mousePC1", 7);  // a model the catalogue does not have
    OpenShop();
    EXPECT_EQ(Got(tree->_tableImage.Get()).sprite, "t1");
    EXPECT_EQ(Got(tree->_chairImage.Get()).sprite, "unknown");
    EXPECT_EQ(Got(tree->_mouseImage.Get()).sprite, "unknown");
    EXPECT_EQ(tree->indexMU, -1) << "read as no mouse, as the station reads it";
    EXPECT_TRUE(log.CapturedContains("stored \"mousePC1\" = 7 is not a model index"));
    EXPECT_EQ(tree->indexT, 1);
    EXPECT_EQ(tree->indexCh, -1);
    Pick(5, 2);
    EXPECT_EQ(Got(tree->_KeyboardImage.Get()).sprite, "k2");
    Pick(3, 0);
    EXPECT_EQ(Got(tree->_pcImage.Get()).sprite, "p0");
}

TEST_F(ShopTest, GuidedModeLeadsFromTabToTabAndOnToThePurchaseButton) {
    Load(10000, -1, 4);
    Got(shop->_reciptPanel.Get()).SetActive(true);  // left up when the shop was last closed from outside
    OpenShop();
    EXPECT_FALSE(Got(shop->_reciptPanel.Get()).ActiveSelf());
    EXPECT_TRUE(shop->inTut);
    EXPECT_EQ(shop->_sellector.Get(), row);
    EXPECT_TRUE(Got(shop->handPositon.Get()).ActiveSelf());
    const int nextTab[] = {1, 2, 3, 4, 5};
    for (int tab = 0; tab < 5; ++tab) {
        Got(entries[tab][0]->GetComponent<Button>()).Press();
        EXPECT_EQ(row->_lastEnable, nextTab[tab]) << "after tab " << tab;
        EXPECT_FALSE(buy->interactable) << "after tab " << tab;
        EXPECT_FALSE(Got(shop->handPositon.Get()).ActiveSelf());
        for (int k = 0; k < 61; ++k) world->Step(kFrame);
        EXPECT_TRUE(Got(shop->handPositon.Get()).ActiveSelf()) << "after tab " << tab;
    }
    buy->GameObject().SetPosition({3, 2, 0});
    Got(entries[5][0]->GetComponent<Button>()).Press();
    EXPECT_TRUE(buy->interactable);
    EXPECT_EQ(Got(shop->handPositon.Get()).Position(), Vector3(3, 2, 0));
}

TEST_F(ShopTest, APickTheCatalogueCannotPlaceIsIgnored) {
    Load(10000);
    OpenShop();
    shop->OnSelect(PcComponents::Table, kModels);
    EXPECT_EQ(shop->_pcTable, -1);
    EXPECT_FALSE(buy->interactable);
    EXPECT_TRUE(log.CapturedContains("which the part catalogue does not have"));
}

}  // namespace
}  // namespace lh
