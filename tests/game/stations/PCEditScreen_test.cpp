// The PC edit screen: selling parts back for half their price, the price buttons and their bounds
// (never below 0, however often the screen opens), and applying through the UI hub.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCEditScreen.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/ui/UIManager.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// The catalogue and the picture holders are both built with this count, so picture k stands for
// model k and the valid model indices here are 0 to 2.
constexpr int kModels = 3;

// Six model indices in the record's order: table, chair, monitor, CPU, mouse, keyboard.
using Record = std::array<int, 6>;
// Model 0 in all six places. A station saved like this has a Price of 300, and the tests on
// repeated opening and applying count from that number.
constexpr Record kCheapest = {0, 0, 0, 0, 0, 0};

// Stops the whole test run on a null pointer. It is used inside expressions and in helpers that
// return a value, where an ASSERT macro cannot stand because it needs a void function.
template <class T>
T& Got(T* p) {
    if (p == nullptr) std::abort();
    return *p;
}

// A gameplay scene cut down to what the edit screen touches: the ledger, the part catalogue, the hub
// with the screen on its object, and the stations PC1 and PC2.
class EditScreenTest : public GameTest {
  protected:
    // A new save holding `record` for PC1 (and PC2), then the scene loaded on it.
    void Load(const Record& record, int cash = 1000) {
        // The save is filled before the world is built, so the stations find their parts in the
        // store when they start.
        OpenFreshSave("lanhouse_edit_");
        store->SetInt(GameKeys::Key_Cash, cash);
        // Same order as the record: position k here names the key for record[k]. Changing one
        // order without the other would save parts under the wrong kind.
        const std::string_view kinds[] = {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu,   GameKeys::Key_mouse, GameKeys::Key_keyborad};
        // Both stations get the same parts, so a sale at PC1 that also touched PC2 would show up
        // in the store.
        for (const char* key : {"PC1", "PC2"}) {
            for (std::size_t k = 0; k < record.size(); ++k) {
                if (record[k] != -1) store->SetInt(std::string(kinds[k]) + key, record[k]);
            }
        }
        NewWorld();
        world->AddService<ObjectPool>();
        // The catalogue, the panel and the stations are all created and wired inside the batch, so
        // none of them is absent when it ends.
        world->BeginLoadBatch();
        ledger = world->CreateObject("Ledger")->AddComponent<CashManager>();
        MakeCatalogue();
        SceneObject* hudObject = world->CreateObject("HUD");
        hub = hudObject->AddComponent<UIManager>();
        screen = hudObject->AddComponent<PCEditScreen>();
        MakePanel(hudObject);
        pc1 = MakeStation("PC1");
        pc2 = MakeStation("PC2");
        world->EndLoadBatch();
        world->Step(kFrame);
        // Lines written while loading are dropped, so a later check on the log sees only what the
        // test itself caused.
        log.ClearCaptured();
    }
    void MakeCatalogue() {
        SceneObject* templates = world->CreateObject("Templates");
        // Switching off the shared parent takes every template out of the live scene at once.
        templates->SetActive(false);
        auto* spawner = world->CreateObject("Spawner")->AddComponent<PcComponentsSpawner>();
        spawner->_tables = Models<PC_Table>(templates, "Table");
        spawner->_chair = Models<PC_Chair>(templates, "Chair");
        spawner->_monitor = Models<PC_Monitor>(templates, "Monitor");
        spawner->_cpu = Models<PC_CPU>(templates, "Cpu");
        spawner->_mouse = Models<PC_Mouse>(templates, "Mouse");
        spawner->_keyboard = Models<PC_Keyboard>(templates, "Keyboard");
    }
    template <class Marker>
    std::vector<Ref<SceneObject>> Models(SceneObject* under, const std::string& name) {
        // The position in this vector is the model index, so "Table1" is what a stored table index
        // of 1 refers to.
        std::vector<Ref<SceneObject>> out;
        for (int k = 0; k < kModels; ++k) {
            SceneObject* root = world->CreateObject(name + std::to_string(k), under);
            root->AddComponent<Marker>();
            world->CreateObject("Model", root);
            out.emplace_back(root);
        }
        return out;
    }
    // Wires the buttons and the toggle to the screen's own methods, so a test that presses a
    // control goes through the control's own refusal rules first.
    void MakePanel(SceneObject* hudObject) {
        SceneObject* panel = world->CreateObject("PcEdit", hudObject);
        screen->_pcEditPanel = panel;
        plus = world->CreateObject("Plus", panel)->AddComponent<Button>();
        plus->AddListener([this] { screen->SetPrice(true); });
        minus = world->CreateObject("Minus", panel)->AddComponent<Button>();
        minus->AddListener([this] { screen->SetPrice(false); });
        screen->_plus = plus;
        screen->minus = minus;
        toggle = world->CreateObject("Available", panel)->AddComponent<Toggle>();
        // The new state is not passed on: OnEnableUsers takes no argument.
        toggle->AddListener([this](bool) { screen->OnEnableUsers(); });
        screen->_pcAvalibleToggele = toggle;
        screen->_pcPriceTextBox = world->CreateObject("Price", panel)->AddComponent<Text>();
        // Member pointers let one loop build all six holders and assign each to its field on the
        // screen.
        Ref<SceneObject> PCEditScreen::*holders[] = {&PCEditScreen::_table,   &PCEditScreen::_chair,
                                                     &PCEditScreen::_monitor, &PCEditScreen::_cpu,
                                                     &PCEditScreen::_mouse,   &PCEditScreen::_keyboard};
        for (auto holder : holders) {
            SceneObject* h = world->CreateObject("Holder", panel);
            // All pictures start hidden, so one found active was switched on by the screen.
            for (int k = 0; k < kModels; ++k) world->CreateObject("Picture", h)->SetActive(false);
            screen->*holder = h;
        }
        // Hidden at the start, so the check in OpenAt proves that the opening itself showed it.
        panel->SetActive(false);
    }
    // The slot is given neither its key nor its spawn point. It has to get them from its
    // surroundings: the holder's name is the key, and "SpawnPoint" is its sibling under that
    // holder.
    PCSlot* MakeStation(const char* key) {
        SceneObject* holder = world->CreateObject(key);
        world->CreateObject("SpawnPoint", holder);
        return world->CreateObject("Slot", holder)->AddComponent<PCSlot>();
    }
    // The player steps up to a complete station: the hub offers its edit button with its handler.
    void StandAt(PCSlot* station) {
        // The handler holds a Ref and looks it up on each call, so it does nothing once the
        // station is gone.
        hub->ShowPCEditOption(
            [ref = Ref<PCSlot>(station)](bool v, int price) {
                if (PCSlot* s = ref.Get()) s->MakeItAvalible(v, price);
            },
            true, false, station->Price, station);
    }
    // A null handler and a null station withdraw the offer at the hub. The edit screen itself is
    // not told.
    void WalkOff() { hub->ShowPCEditOption(nullptr, false, false, 0, nullptr); }
    // Opens the screen the way the player does: at the station, through the hub's edit button.
    void OpenAt(PCSlot* station) {
        // Must come before ShowPCEdit, which takes no station and opens the screen for the one
        // last offered.
        StandAt(station);
        hub->ShowPCEdit();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(Got(screen->_pcEditPanel.Get()).ActiveSelf());
    }
    // Counts only active children of the spawn point: 6 for a complete station, 5 after one sale.
    int PartsOf(PCSlot* station) const {
        int n = 0;
        for (const SceneObject* c : Got(station->_spawnPoint.Get()).Children()) n += c->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Reads the picture's own flag, so the answer does not depend on whether the panel around it
    // is shown.
    bool PictureShown(Ref<SceneObject> PCEditScreen::*holder, int index) const {
        return Got(Got((screen->*holder).Get()).Child(index)).ActiveSelf();
    }

    // Set again by each Load. The objects belong to the world, so a pointer kept from an earlier
    // Load is stale.
    CashManager* ledger = nullptr;
    UIManager* hub = nullptr;
    PCEditScreen* screen = nullptr;
    Button* plus = nullptr;
    Button* minus = nullptr;
    Toggle* toggle = nullptr;
    PCSlot* pc1 = nullptr;
    PCSlot* pc2 = nullptr;
};

// The record mixes indices 1, 0 and 2 so that a picture taken from the wrong holder or index is
// noticed: table 1, monitor 2, mouse 1.
TEST_F(EditScreenTest, OpeningShowsTheStationsPartsAndPriceWithTheBoundsAroundIt) {
    Load({1, 0, 2, 0, 1, 0});
    OpenAt(pc1);
    EXPECT_EQ(screen->price, pc1->Price);
    EXPECT_EQ(screen->maxPrice, pc1->Price + 50);
    // Exactly 50 less only because this station costs more than 50; for cheaper ones the bound
    // stops at 0.
    EXPECT_EQ(screen->minPrice, pc1->Price - 50);
    EXPECT_TRUE(screen->isPcavlible);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(Got(screen->_pcPriceTextBox.Get()).text, std::to_string(pc1->Price));
    EXPECT_TRUE(PictureShown(&PCEditScreen::_table, 1));
    EXPECT_FALSE(PictureShown(&PCEditScreen::_table, 0));
    EXPECT_TRUE(PictureShown(&PCEditScreen::_monitor, 2));
    EXPECT_TRUE(PictureShown(&PCEditScreen::_mouse, 1));
    EXPECT_EQ(screen->mrIndex, 2);
    EXPECT_EQ(screen->moIndex, 1);
}

// Each case starts from a new save with 1000 in cash and sells one part twice. For CPU model 2 the
// cash must end at 1750, not 2500, because the second sale finds nothing to pay for.
TEST_F(EditScreenTest, SellingRefundsHalfThePartsPriceOnceAndTakesThePartAway) {
    struct Case {
        const char* sell;  // the sell button's method
        int slot;          // place in the record
        int model;
        // The station's flag for this kind, which must be false after the sale.
        bool PCSlot::*present;
        int refund;
        const char* line;
    };
    const Case cases[] = {
        {"SellTable", 0, 0, &PCSlot::_checkTable, 200, "Table sold for 200"},
        {"SellChair", 1, 0, &PCSlot::_checkChair, 75, "chair sold for 75"},
        {"SellMonitor", 2, 1, &PCSlot::_checkMonitor, 200, "Monitor sold for 200"},
        {"SellCPU", 3, 2, &PCSlot::_checkCpu, 750, "CPU sold for 750"},
        {"SellMouse", 4, 0, &PCSlot::_checkMouse, 25, "Mouse sold for 25"},
        {"SellKeyboard", 5, 0, &PCSlot::_checkKeboard, 25, "keyboard sold for 25"},
    };
    const std::string_view kinds[] = {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                      GameKeys::Key_cpu,   GameKeys::Key_mouse, GameKeys::Key_keyborad};
    for (const Case& c : cases) {
        Record record = kCheapest;
        record[static_cast<std::size_t>(c.slot)] = c.model;
        Load(record, 1000);
        OpenAt(pc1);
        // Checked first, so that the count of 5 afterwards means exactly one part was taken away.
        ASSERT_EQ(PartsOf(pc1), 6) << c.line;
        Value none;
        std::string error;
        ASSERT_TRUE(screen->CallMethod(c.sell, {}, none, error)) << error;
        // The same button again: the part is gone, nothing more is paid.
        ASSERT_TRUE(screen->CallMethod(c.sell, {}, none, error)) << error;
        EXPECT_EQ(ledger->_currentCash, 1000 + c.refund) << c.line;
        // The default 99 is neither -1 nor a model index, so this tells a stored -1 from a missing
        // entry: the sale writes -1 and does not just drop the key.
        EXPECT_EQ(store->GetInt(std::string(kinds[c.slot]) + "PC1", 99), -1) << c.line;
        EXPECT_FALSE(pc1->*c.present) << c.line;
        EXPECT_EQ(PartsOf(pc1), 5) << c.line;
        EXPECT_TRUE(log.CapturedContains(c.line)) << c.line;
        // The other station keeps its part.
        EXPECT_EQ(store->GetInt(std::string(kinds[c.slot]) + "PC2", 99), c.model) << c.line;
    }
}

// The bounds are fixed at the opening. From 100 they are 50 and 150: five plus presses reach 150
// and grey out plus, and one minus then gives 140 and makes plus usable again. From 30 the lower
// bound is 0, so three minus presses go 20, 10, 0.
TEST_F(EditScreenTest, PriceButtonsStepByTenAndStopAtTheBoundsOfOneOpening) {
    struct Case {
        int opening;
        const char* presses;  // '+' and '-', each a press of the player's (refused when greyed out)
        int price;
        bool plusUsable;
        bool minusUsable;
    };
    const Case cases[] = {
        {100, "+++++", 150, false, true},
        {100, "+++++-", 140, true, true},
        {100, "-----", 50, true, false},
        {100, "------", 50, true, false},
        {300, "++-", 310, true, true},
        {100, "+-+-", 100, true, true},
        // Near 0 the lower bound is 0, not the opening price less 50.
        {30, "---", 0, true, false},
        {30, "----", 0, true, false},
        {0, "-", 0, true, false},
        {0, "+++++++", 50, false, true},
    };
    for (const Case& c : cases) {
        Load(kCheapest);
        StandAt(pc1);
        // Called directly with the price of the case, so the opening price need not be the
        // station's own 300.
        screen->ShowEditScreen(c.opening, pc1);
        // Goes through the buttons, so a press on a greyed-out one changes nothing: "------" from
        // 100 still ends at 50.
        for (const char* p = c.presses; *p != '\0'; ++p) (*p == '+' ? plus : minus)->Press();
        const std::string what = std::to_string(c.opening) + " " + c.presses;
        EXPECT_EQ(screen->price, c.price) << what;
        EXPECT_EQ(Got(screen->_pcPriceTextBox.Get()).text, std::to_string(c.price)) << what;
        EXPECT_EQ(plus->interactable, c.plusUsable) << what;
        EXPECT_EQ(minus->interactable, c.minusUsable) << what;
        EXPECT_GE(screen->minPrice, 0) << what;
    }
}

// Each opening can lower the price by at most 50 and the applied price is where the next one
// starts: 300, 250, 200 and so on to 0 after six openings. The other four start at 0 and must stay
// there.
TEST_F(EditScreenTest, OpeningAgainAndAgainNeverTakesThePriceBelowZero) {
    Load(kCheapest);
    ASSERT_EQ(pc1->Price, 300);
    // Each opening the player lowers the price as far as the screen lets them; a minus button left
    // greyed out by the last opening takes one plus first.
    for (int opening = 0; opening < 10; ++opening) {
        OpenAt(pc1);
        if (!minus->interactable) plus->Press();
        // Press returns false once the button is greyed out. The loop ends only because the screen
        // disables minus at its lower bound.
        while (minus->Press()) {
        }
        screen->ApplySeetings();
        EXPECT_GE(pc1->Price, 0) << "opening " << opening;
    }
    EXPECT_EQ(pc1->Price, 0);
    // A price of 0 does not close the station; it is still open for use.
    EXPECT_TRUE(pc1->_avalibleForGernalUse);
}

// Three openings of one station, each starting from what the last one applied: two plus presses
// make 320, then the toggle closes the station, then a sale keeps it closed.
TEST_F(EditScreenTest, ApplyOpensACompleteStationAtThePriceSetButOneWithAPartSoldStaysClosed) {
    Load(kCheapest);
    OpenAt(pc1);
    plus->Press();
    plus->Press();
    screen->ApplySeetings();
    EXPECT_TRUE(pc1->_avalibleForGernalUse);
    EXPECT_EQ(pc1->Price, 320);
    EXPECT_FALSE(Got(screen->_pcEditPanel.Get()).ActiveSelf());
    // Applying hides the part's picture as well as the panel, so it cannot linger beside another
    // model's picture at the next opening.
    EXPECT_FALSE(PictureShown(&PCEditScreen::_table, 0));

    OpenAt(pc1);
    toggle->Press();  // off
    EXPECT_FALSE(screen->isPcavlible);
    screen->ApplySeetings();
    EXPECT_FALSE(pc1->_avalibleForGernalUse);

    OpenAt(pc1);
    // The toggle is on again although the last apply closed the station with it off. What keeps
    // the station closed below is therefore the missing chair.
    EXPECT_TRUE(toggle->isOn);
    screen->SellChair();
    screen->ApplySeetings();
    EXPECT_FALSE(pc1->_avalibleForGernalUse);
    EXPECT_FALSE(pc1->CheckAllComponentThere());
}

// The screen must apply to the station it was opened for, not to whatever the hub holds by then.
// First the hub holds nothing and PC1 goes from 300 to 310; then it holds PC2, and PC1 goes back
// to 300.
TEST_F(EditScreenTest, SettingsReachTheEditedStationEvenWhenThePlayerWalkedOffOrOnToAnother) {
    Load(kCheapest);
    OpenAt(pc1);
    plus->Press();
    WalkOff();
    screen->ApplySeetings();
    EXPECT_TRUE(pc1->_avalibleForGernalUse);
    EXPECT_EQ(pc1->Price, 310);

    OpenAt(pc1);
    minus->Press();
    StandAt(pc2);  // the hub now holds the other station's handler
    screen->ApplySeetings();
    EXPECT_EQ(pc1->Price, 300);
    // PC2 was never opened for use, so a true here would mean the settings went through the hub's
    // present handler.
    EXPECT_FALSE(pc2->_avalibleForGernalUse);
    EXPECT_EQ(pc2->Price, 300);
}

}  // namespace
}  // namespace lh
