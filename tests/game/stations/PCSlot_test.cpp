// A PC station's seat side: its record read at a scene start, opening and closing with a price, and
// its fire put out by spraying.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCSlot.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// Six model indices in the record's order: table, chair, monitor, CPU, mouse, keyboard; -1 for none.
using Record = std::array<int, 6>;
constexpr Record kComplete = {0, 0, 0, 0, 0, 0};

// A scene with the customer manager, the task banner and one station held by "PC1", built the way the
// gameplay scene lays a station out.
class StationTest : public GameTest {
  protected:
    void SetUp() override { OpenFreshSave("lanhouse_station_"); }
    void Save(const Record& record, const std::string& key = "PC1") {
        const std::string_view kinds[] = {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu,   GameKeys::Key_mouse, GameKeys::Key_keyborad};
        for (std::size_t k = 0; k < record.size(); ++k) {
            if (record[k] != -1) store->SetInt(std::string(kinds[k]) + key, record[k]);
        }
    }
    PCSlot* Load() {
        NewWorld();
        world->AddService<PhysicsWorld>();
        world->BeginLoadBatch();
        manager = world->CreateObject("Customers")->AddComponent<AIManager>();
        SceneObject* banner = world->CreateObject("TaskBanner");
        level = world->CreateObject("Level")->AddComponent<LevelManager>();
        level->_taskText = world->CreateObject("Line", banner)->AddComponent<Text>();
        SceneObject* holder = world->CreateObject("PC1");
        holder->SetPosition({4, 0, 4});
        world->CreateObject("SpawnPoint", holder);
        SceneObject* slotObject = world->CreateObject("Slot", holder);
        auto* slot = slotObject->AddComponent<PCSlot>();
        auto* trigger = slotObject->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vector3(2, 2, 2);
        slot->_aiSittingRefence = world->CreateObject("Seat", slotObject);
        slot->_standingRefence = world->CreateObject("Stand", slotObject);
        slot->_fireVFX = Hidden("Fire", slotObject);
        slot->_fixFX = Hidden("Ready", slotObject);
        slot->_fill = world->CreateObject("Fill", Hidden("FireBar", slotObject));
        water = world->CreateObject("Water");
        water->SetTag("Water");
        water->SetPosition({4, 0, 4});
        water->AddComponent<SphereCollider>()->isTrigger = true;
        water->SetActive(false);
        world->EndLoadBatch();
        world->Step(kFrame);
        return slot;
    }
    SceneObject* Hidden(const char* name, SceneObject* parent) {
        SceneObject* o = world->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    void Spray(double seconds) {
        water->SetActive(true);
        for (int k = 0; k < static_cast<int>(seconds / kFrame + 0.5); ++k) world->Step(kFrame);
        water->SetActive(false);
        world->Step(kFrame);
    }
    bool Listed(const PCSlot* slot) const {
        for (const Ref<PCSlot>& s : manager->_chairs) {
            if (s.Get() == slot) return true;
        }
        return false;
    }

    AIManager* manager = nullptr;
    LevelManager* level = nullptr;
    SceneObject* water = nullptr;
};

TEST_F(StationTest, RecordGivesPartsAndPriceAndTheStationStartsClosed) {
    struct Case {
        const char* what;
        Record record;
        int price;
        bool complete;
        bool errorLine;
    };
    const Case cases[] = {
        {"no entries", {-1, -1, -1, -1, -1, -1}, 0, false, false},
        {"mixed models", {0, 1, 0, 2, 0, 0}, 450, true, false},
        {"six of index 2", {2, 2, 2, 2, 2, 2}, 900, true, false},
        {"a table alone", {3, -1, -1, -1, -1, -1}, 200, false, false},
        {"a damaged table index", {-5, 0, 0, 0, 0, 0}, 250, false, true},
        {"an impossible chair index", {0, INT_MAX, 0, 0, 0, 0}, 250, false, true},
    };
    for (const Case& c : cases) {
        OpenFreshSave("lanhouse_station_");
        log.ClearCaptured();
        Save(c.record);
        PCSlot* slot = Load();
        EXPECT_EQ(slot->_selfKey, "PC1") << c.what;
        EXPECT_EQ(Got(slot->_spawnPoint).Name(), "SpawnPoint") << c.what;
        EXPECT_EQ(slot->Price, c.price) << c.what;
        EXPECT_EQ(slot->CheckAllComponentThere(), c.complete) << c.what;
        EXPECT_EQ(Got(slot->_fixFX).ActiveSelf(), c.complete) << c.what;
        EXPECT_FALSE(slot->_avalible || slot->_avalibleForGernalUse || Listed(slot)) << c.what;
        EXPECT_EQ(log.CapturedContains("is not a model index"), c.errorLine) << c.what;
    }
}

TEST_F(StationTest, ConfirmingOpensOrClosesWithThePriceTyped) {
    struct Case {
        const char* what;
        Record record;
        bool sate;
        const char* price;
        bool open;
        int expectedPrice;  // -1: the price read from the parts stays
    };
    const Case cases[] = {
        {"complete, on, 350", kComplete, true, "350", true, 350},
        {"price with blanks", kComplete, true, " 75 ", true, 75},
        {"price not a number", kComplete, true, "12abc", true, 0},
        {"empty price", kComplete, true, "", true, 0},
        {"price too large for the counter", kComplete, true, "99999999999", true, 0},
        {"availability off", kComplete, false, "350", false, -1},
        {"incomplete station", {0, 0, 0, 0, 0, -1}, true, "350", false, -1},
    };
    for (const Case& c : cases) {
        OpenFreshSave("lanhouse_station_");
        Save(c.record);
        PCSlot* slot = Load();
        const int partsPrice = slot->Price;
        slot->MakeItAvalible(c.sate, c.price);
        EXPECT_EQ(slot->_avalibleForGernalUse, c.open) << c.what;
        EXPECT_EQ(slot->_avalible, c.open) << c.what;
        EXPECT_EQ(Listed(slot), c.open) << c.what;
        EXPECT_EQ(slot->Price, c.expectedPrice == -1 ? partsPrice : c.expectedPrice) << c.what;
        // The ready marker shows exactly while a complete station is closed.
        EXPECT_EQ(Got(slot->_fixFX).ActiveSelf(), slot->CheckAllComponentThere() && !c.open) << c.what;
    }
}

TEST_F(StationTest, ConfirmingAnOccupiedStationChangesOnlyItsPrice) {
    Save(kComplete);
    PCSlot* slot = Load();
    slot->MakeItAvalible(true, "300");
    slot->_avalible = false;  // the manager has sent a customer
    slot->MakeItAvalible(true, "500");
    EXPECT_FALSE(slot->_avalible);
    EXPECT_TRUE(slot->_avalibleForGernalUse);
    EXPECT_EQ(slot->Price, 500);
    EXPECT_EQ(manager->_chairs.size(), 1U);
}

TEST_F(StationTest, FireClosesTheStationAndTenSecondsOfSprayingReopensIt) {
    Save(kComplete);
    PCSlot* slot = Load();
    slot->MakeItAvalible(true, "350");
    SceneObject& bar = *Got(slot->_fill).Parent();
    slot->SetPcOnFire();
    EXPECT_TRUE(slot->isPcOnFire);
    EXPECT_TRUE(Got(slot->_fireVFX).ActiveSelf());
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_FALSE(slot->_avalible || slot->_avalibleForGernalUse || Listed(slot));

    // Applying the edit screen while it burns keeps it closed (no customer sits at a burning PC), and
    // the price applied is the one it opens with once the fire is out.
    slot->MakeItAvalible(true, "400");
    EXPECT_FALSE(slot->_avalible || slot->_avalibleForGernalUse || Listed(slot));

    Spray(4.0);
    EXPECT_NEAR(slot->FireAmount, 6.0f, 0.05f);
    EXPECT_NEAR(Got(slot->_fill).LocalScale().x, 0.6f, 0.01f);
    EXPECT_TRUE(slot->isPcOnFire);

    // The fire's hint stands over the task's line, which comes back once the fire is out.
    level->ShowTask("Buy your first PC");
    level->ShowHint(LevelManager::kHintFire);
    Spray(6.1);  // the fire left is kept between bursts of spraying
    EXPECT_FALSE(slot->isPcOnFire);
    EXPECT_FALSE(Got(slot->_fireVFX).ActiveSelf());
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_TRUE(slot->_avalible && slot->_avalibleForGernalUse && Listed(slot));
    EXPECT_EQ(slot->Price, 400);
    EXPECT_EQ(Got(level->_taskText).text, "Buy your first PC");
    level->HideTask();
    level->ShowHint(LevelManager::kHintFire);
    slot->SetPcOnFire();
    Spray(10.1);
    SceneObject* banner = Got(level->_taskText).GameObject().Parent();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->ActiveSelf()) << "with no task line shown, the banner goes with the hint";
}

TEST_F(StationTest, TwoJetsPutOutNoFasterThanOne) {
    Save(kComplete);
    PCSlot* slot = Load();
    SceneObject* second = world->Instantiate(*water);
    second->SetTag("Water");
    slot->SetPcOnFire();
    second->SetActive(true);
    Spray(2.0);
    EXPECT_NEAR(slot->FireAmount, 8.0f, 0.05f);
}

TEST_F(StationTest, SprayingAStationThatDoesNotBurnDoesNothing) {
    Save(kComplete);
    PCSlot* slot = Load();
    Spray(1.0);
    EXPECT_FALSE(slot->isPcOnFire);
    EXPECT_FALSE(slot->_avalibleForGernalUse);
    EXPECT_EQ(slot->FireAmount, 0.0f);
}

}  // namespace
}  // namespace lh
