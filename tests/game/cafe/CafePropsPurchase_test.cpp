// Decoration entries: each shows its own state from the start, nothing is charged for what the cafe
// cannot show, and a stored neon colour that does not exist leaves the sign dark.
#include <gtest/gtest.h>

#include <string>

#include "game/cafe/AllCafeProps.h"
#include "game/cafe/CafePropsPurchase.h"
#include "game/cafe/Neon.h"
#include "game/cafe/PCScreen.h"
#include "game/progress/LevelManager.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "tests/game/cafe/CafeFixture.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// Every Start builds a new world on the same save and points the members below at its objects.
// Call Entry and read these pointers only after the latest Start; stored keys carry over from one
// Start to the next.
class PropsTest : public CafeFixture {
  protected:
    // A cafe in free play with one prop, a two-colour neon, 1000 cash and `count` entries of `kind` in a
    // hidden tab.
    void Start(CafeItems kind, int count) {
        // Stored before Scene, so the index is already in the save when the scene's components
        // start.
        store->SetInt(GameKeys::Key_TaskIndex, 5);  // free play
        Scene([&](World& w) {
            cash = w.CreateObject("Cash")->AddComponent<CashManager>();
            w.CreateObject("Level")->AddComponent<LevelManager>();
            props = w.CreateObject("Props")->AddComponent<AllCafeProps>();
            props->_allProps.emplace_back(w.CreateObject("Prop0"));
            SceneObject* neonObject = w.CreateObject("Neon");
            neon = neonObject->AddComponent<Neon>();
            neon->_neon = w.CreateObject("Sign", neonObject);
            // The sign begins dark, so a test that finds it lit knows that Neon lit it.
            Got(neon->_neon).SetActive(false);
            neon->_colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
            neon->_neonMesh = "NeonTube";
            neon->_neonSprite = "NeonGlow";
            tab = w.CreateObject("Tab");
            // Hidden before the entries are added, so each has its kind, price and label set by
            // the time a test shows the tab.
            tab->SetActive(false);
            for (int k = 0; k < count; ++k) {
                SceneObject* e = w.CreateObject("Entry" + std::to_string(k), tab);
                auto* entry = e->AddComponent<CafePropsPurchase>();
                entry->_type = kind;
                entry->Price = 300;
                entry->_price = w.CreateObject("Price", e)->AddComponent<Text>();
            }
        });
        // AddCash takes a difference, not a balance: a cafe that opens with 200 gets 800. This
        // gives each Start 1000 whatever the save held before.
        cash->AddCash(1000 - cash->_currentCash, false);
    }
    // Relies on entries being created in index order; k must be below the count passed to Start,
    // as nothing is checked here.
    CafePropsPurchase& Entry(int k) { return *tab->Child(k)->GetComponent<CafePropsPurchase>(); }

    CashManager* cash = nullptr;
    AllCafeProps* props = nullptr;
    Neon* neon = nullptr;
    SceneObject* tab = nullptr;
};

TEST_F(PropsTest, EveryEntryShowsItsOwnStateTheFirstTimeItShows) {
    // Only the middle entry is bought, so a state shared between neighbours would show up at 0 or
    // 2.
    store->SetInt("PropsAC1", 1);
    Start(CafeItems::AC, 3);
    tab->SetActive(true);
    EXPECT_EQ(Got(Entry(0)._price).text, "300");
    EXPECT_EQ(Got(Entry(1)._price).text, "Item Purchased");
    EXPECT_EQ(Got(Entry(1)._price).fontSize, 26);
    EXPECT_EQ(Got(Entry(2)._price).text, "300");
    EXPECT_EQ(Entry(2).Index, 2);
}

TEST_F(PropsTest, NothingIsChargedForWhatTheCafeCannotShow) {
    struct Case {
        CafeItems kind;
        int entry;  // its index, past what the cafe holds
    };
    // One prop and two colours exist, so Flowers 1 and NeonLight 2 are the first indexes past the
    // end. Start creates no InternetCafeManager, so even WallPaint 0 has nothing to paint.
    const Case cases[] = {
        {CafeItems::Flowers, 1}, {CafeItems::NeonLight, 2}, {CafeItems::WallPaint, 0}, {CafeItems::Size, 3}};
    for (const Case& c : cases) {
        Start(c.kind, c.entry + 1);
        tab->SetActive(true);
        // Cleared after the tab shows, so the line expected below can come only from this
        // purchase.
        log.ClearCaptured();
        Entry(c.entry).ItemPurchase();
        EXPECT_EQ(cash->_currentCash, 1000) << CafeItemName(c.kind);
        // The purchase must leave no record either, or the entry would count as bought at the next
        // start.
        EXPECT_FALSE(store->HasKey(std::string("Props") + std::string(CafeItemName(c.kind)) +
                                   std::to_string(c.entry)));
        EXPECT_TRUE(log.CapturedContains("nothing is charged")) << CafeItemName(c.kind);
    }
    // What exists is bought as usual.
    Start(CafeItems::Flowers, 1);
    tab->SetActive(true);
    Entry(0).ItemPurchase();
    EXPECT_EQ(cash->_currentCash, 700);
    EXPECT_EQ(props->_propsPurchased.size(), 1U);
}

TEST_F(PropsTest, StoredNeonColourOutsideTheListLeavesTheSignDark) {
    store->SetInt(GameKeys::Key_sellectedNeon, 5);
    // With two colours only 0 and 1 are valid, so the stored 5 is refused. No entries are needed,
    // since Neon reads the key itself.
    Start(CafeItems::NeonLight, 0);
    EXPECT_FALSE(Got(neon->_neon).ActiveSelf());
    EXPECT_TRUE(log.CapturedContains("neon colour 5 does not exist"));
    neon->setCurrentNeon(1);
    EXPECT_TRUE(Got(neon->_neon).ActiveSelf());
    // Tube and glow both take the colour.
    const Materials& materials = *Materials::Of(*world);
    EXPECT_EQ(materials.Find("NeonTube")->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(materials.Find("NeonGlow")->color, (Color{0, 1, 0, 1}));
}

TEST_F(PropsTest, TheHandMovesOnlyDuringTheTabletTask) {
    Start(CafeItems::AC, 0);
    SceneObject* screen = world->CreateObject("Screen");
    auto* tablet = screen->AddComponent<PCScreen>();
    SceneObject* hand = world->CreateObject("Hand", screen);
    tablet->_hand = hand;
    SceneObject* target = world->CreateObject("Target");
    target->SetPosition({3, 1, 0});
    tablet->MoveHand(target);
    EXPECT_EQ(hand->Position(), Vector3(0, 0, 0));
    // Changes the running index from 5 to 2 without a new scene; the target stays the same, so the
    // task alone decides whether the hand moves.
    Got(LevelManager::i)._currentTaskIndex = 2;
    tablet->MoveHand(target);
    EXPECT_EQ(hand->Position(), Vector3(3, 1, 0));
}

}  // namespace
}  // namespace lh
