// A PC station's parts: placing the saved ones when the scene starts, turning a purchase text into
// stored and assembled parts one every 0.5 s under the showcase, the price they make, and the player's
// prompts at the station.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/OnItemPurchase.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/ShowcaseCamera.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// Model indices in the record's order: table, chair, monitor, CPU, mouse, keyboard; -1 for none.
using Record = std::array<int, 6>;
// Same order as the record: kKinds[k] followed by "PC1" is the store key of record[k]. Save and
// Stored both rely on it.
const std::string_view kKinds[] = {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                   GameKeys::Key_cpu,   GameKeys::Key_mouse, GameKeys::Key_keyborad};
const char* const kModelNames[] = {"Table", "Chair", "Monitor", "Cpu", "Mouse", "Keyboard"};

// Stops the whole test run if the object is gone, instead of reading through a null pointer.
SceneObject& Got(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    if (o == nullptr) std::abort();
    return *o;
}

// The gameplay scene's pieces a station's parts need: a catalogue of four models per kind, the hub,
// the showcase with its camera, the task chain, and one station held by "PC1" with its trigger.
class StationPartsTest : public GameTest {
  protected:
    // Load does not open a save itself. A test can therefore load twice on the same one, and the
    // tests that need an empty store for each case open a new one themselves.
    void SetUp() override { OpenFreshSave("lanhouse_parts_"); }
    void Save(const Record& record) {
        for (std::size_t k = 0; k < record.size(); ++k) {
            // A -1 is skipped, not written, so it does not clear an entry that is already stored.
            if (record[k] != -1) store->SetInt(std::string(kKinds[k]) + "PC1", record[k]);
        }
    }
    // Reads a missing entry as -1, so a part never bought and a stored -1 look the same here.
    Record Stored() const {
        Record out{};
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = store->GetInt(std::string(kKinds[k]) + "PC1", -1);
        return out;
    }
    template <class Marker>
    std::vector<Ref<SceneObject>> Models(SceneObject* under, const char* name) {
        std::vector<Ref<SceneObject>> out;
        // Four models per kind make 0 to 3 the valid indices. The cases use 4 and 9 as indices
        // beyond the catalogue.
        for (int k = 0; k < 4; ++k) {
            SceneObject* root = world->CreateObject(name + std::to_string(k), under);
            root->AddComponent<Marker>();
            world->CreateObject("Model", root);
            out.emplace_back(root);
        }
        return out;
    }
    // Builds a new world on the save as it stands, so parts must be saved before the call. The
    // task index picks the stage of the guided tasks, which decides what else happens around the
    // station.
    void Load(int taskIndex = 5) {
        NewWorld();
        // Needed for the station's trigger to notice the player's capsule; without it walking in
        // would offer nothing.
        world->AddService<PhysicsWorld>();
        world->AddService<ObjectPool>();
        world->BeginLoadBatch();
        SceneObject* catalogue = world->CreateObject("Catalogue");
        // Keeps all templates out of the live scene through their common parent.
        catalogue->SetActive(false);
        auto* spawner = world->CreateObject("Spawner")->AddComponent<PcComponentsSpawner>();
        spawner->_tables = Models<PC_Table>(catalogue, "Table");
        spawner->_chair = Models<PC_Chair>(catalogue, "Chair");
        spawner->_monitor = Models<PC_Monitor>(catalogue, "Monitor");
        spawner->_cpu = Models<PC_CPU>(catalogue, "Cpu");
        spawner->_mouse = Models<PC_Mouse>(catalogue, "Mouse");
        spawner->_keyboard = Models<PC_Keyboard>(catalogue, "Keyboard");
        SceneObject* hudObject = world->CreateObject("HUD");
        hub = hudObject->AddComponent<UIManager>();
        // The hub's buttons start hidden, so a test that finds one active knows the hub switched
        // it on.
        hub->_pcButtons = Hidden("PCButtons", hudObject);
        hub->_pcEditButton = Hidden("EditButton", hudObject);
        SceneObject* showcaseObject = world->CreateObject("Showcase");
        showcase = showcaseObject->AddComponent<OnItemPurchase>();
        showcase->_animationCam = Hidden("Camera", showcaseObject)->AddComponent<ShowcaseCamera>();
        level = world->CreateObject("Level")->AddComponent<LevelManager>();
        store->SetInt(GameKeys::Key_TaskIndex, taskIndex);  // the task chain sets it up when it starts
        world->CreateObject("Tasks")->AddComponent<TaskManager>();
        // The holder's name is the station's key. The slot below it is never given "PC1" in any
        // other way, yet the hub must report that key.
        SceneObject* holder = world->CreateObject("PC1");
        holder->SetPosition({4, 0, 4});
        spawnPoint = world->CreateObject("SpawnPoint", holder);
        SceneObject* slotObject = world->CreateObject("Slot", holder);
        slot = slotObject->AddComponent<PCSlot>();
        auto* trigger = slotObject->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        // A small area around the holder at (4, 0, 4), where WalkIn puts the player. The player's
        // other place, (-20, 0, -20), is far outside it.
        trigger->size = Vector3(2, 2, 2);
        slot->_fixFX = Hidden("Ready", slotObject);
        slot->_fireVFX = Hidden("Fire", slotObject);
        slot->_fill = world->CreateObject("Fill", Hidden("FireBar", slotObject));
        player = world->CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<CapsuleCollider>();
        player->SetPosition({-20, 0, -20});
        world->EndLoadBatch();
        Run(kFrame);
    }
    SceneObject* Hidden(const char* name, SceneObject* parent) {
        SceneObject* o = world->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    void WalkIn() {
        player->SetPosition({4, 0, 4});
        // Moving the player does not raise the prompt by itself; the world has to run before the
        // trigger sees the overlap.
        Run(2 * kFrame);
    }
    // The live parts under the spawn point, by name ("Table3", "Chair0", …).
    std::vector<std::string> Placed() const {
        std::vector<std::string> names;
        for (const SceneObject* c : spawnPoint->Children()) {
            // Switched-off children are left out. The names carry kind and model, so comparing the
            // lists checks the parts, their models and their order together.
            if (c->ActiveSelf()) names.push_back(c->Name());
        }
        return names;
    }
    int Animated() const {
        int n = 0;
        for (const SceneObject* c : spawnPoint->Children()) {
            // Child 0 is the "Model" object beneath the part's root. An Animator there tells a
            // part placed by a purchase from one placed out of the save.
            if (c->ActiveSelf() && c->Child(0)->GetComponent<Animator>() != nullptr) ++n;
        }
        return n;
    }
    bool Showing() const {
        const ShowcaseCamera* cam = showcase->_animationCam.Get();
        if (cam == nullptr) std::abort();
        return cam->IsShowing();
    }

    // Filled in by Load and owned by its world, so they are stale once another world is made.
    UIManager* hub = nullptr;
    OnItemPurchase* showcase = nullptr;
    LevelManager* level = nullptr;
    SceneObject* spawnPoint = nullptr;
    SceneObject* player = nullptr;
    PCSlot* slot = nullptr;
};

// The expected prices fit 50 times (index + 1) for each part: chair 1 counts 100, CPU 2 counts 150
// and the four parts of model 0 count 200, together 450. Chair 4 is outside the catalogue, so it
// is neither placed nor priced, which leaves 350 and an incomplete station.
TEST_F(StationPartsTest, SavedPartsArePlacedAtTheStartWithoutAnimation) {
    struct Case {
        const char* what;
        Record record;
        std::vector<std::string> placed;
        int price;
        bool complete;
        bool errorLine;
    };
    const Case cases[] = {
        {"no entries", {-1, -1, -1, -1, -1, -1}, {}, 0, false, false},
        {"a full station",
         {0, 1, 0, 2, 0, 0},
         {"Table0", "Chair1", "Monitor0", "Cpu2", "Mouse0", "Keyboard0"},
         450,
         true,
         false},
        {"a chair the catalogue does not have",
         {0, 4, 0, 2, 0, 0},
         {"Table0", "Monitor0", "Cpu2", "Mouse0", "Keyboard0"},
         350,
         false,
         true},
    };
    for (const Case& c : cases) {
        // A new save for each case, since Save would leave the entries of the case before in place
        // wherever the record has -1.
        OpenFreshSave("lanhouse_parts_");
        log.ClearCaptured();
        Save(c.record);
        Load();
        EXPECT_EQ(Placed(), c.placed) << c.what;
        EXPECT_EQ(Animated(), 0) << c.what;
        EXPECT_EQ(slot->Price, c.price) << c.what;
        EXPECT_EQ(slot->CheckAllComponentThere(), c.complete) << c.what;
        // The ready effect is on exactly when all six parts are there.
        EXPECT_EQ(Got(slot->_fixFX).ActiveSelf(), c.complete) << c.what;
        // Even a complete station is not open for use after loading.
        EXPECT_FALSE(slot->_avalibleForGernalUse) << c.what;
        // Compared with the flag both ways, so the line must also stay away when every index is
        // valid.
        EXPECT_EQ(log.CapturedContains("is not a model index (0 to 3 or -1)"), c.errorLine) << c.what;
    }
}

TEST_F(StationPartsTest, TheStationsPromptFollowsItsParts) {
    Load();
    WalkIn();
    EXPECT_TRUE(Got(hub->_pcButtons).ActiveSelf()) << "an empty station offers the option panel";
    EXPECT_EQ(hub->_currentIndexKey, "PC1");
    EXPECT_TRUE(hub->IsPurchasePending("PC1"));
    player->SetPosition({-20, 0, -20});
    Run(2 * kFrame);
    EXPECT_FALSE(Got(hub->_pcButtons).ActiveSelf());
    // Leaving ends the pending purchase too, so a text handed over later would find no station
    // waiting for it.
    EXPECT_FALSE(hub->IsPurchasePending("PC1"));

    // The same save is used again. Nothing was bought in the first part, so the store holds just
    // these six entries.
    Save({0, 0, 0, 0, 0, 0});
    Load();
    WalkIn();
    EXPECT_FALSE(Got(hub->_pcButtons).ActiveSelf());
    EXPECT_TRUE(Got(hub->_pcEditButton).ActiveSelf()) << "a complete one offers its edit button";
    // Six parts of model 0 at 50 each.
    EXPECT_EQ(hub->curentPcPrice, 300);
    EXPECT_EQ(hub->Key.Get(), slot);

    // The player leaves before the fire starts, so that walking in again is a new entry and the
    // burning station has to decide afresh what to offer.
    player->SetPosition({-20, 0, -20});
    Run(2 * kFrame);
    slot->SetPcOnFire();
    WalkIn();
    EXPECT_FALSE(Got(hub->_pcEditButton).ActiveSelf()) << "a burning station offers nothing";
}

// The record and the price change at once, while the parts follow one by one. In the first case
// the price is already 250 (table 3 for 200, chair 0 for 50) while only the table stands.
TEST_F(StationPartsTest, APurchaseStoresAtOnceAndPlacesOnePartEveryHalfSecond) {
    struct Case {
        const char* what;
        Record before;
        // Six indices in the record's order, parted by colons. A -1 leaves that kind as it is, so
        // "-1:0:-1:-1:-1:-1" adds chair 0 and keeps table 3.
        const char* text;
        Record after;
        std::vector<std::string> placedAtOnce;  // once the text is handed over
        std::vector<std::string> placedAtEnd;
        // Half a second for each part that is really placed: 0.5 for one, 3.0 for six, and 2.5
        // where the refused chair takes no turn.
        double lastPartAt;  // s after the purchase
        int price;
        // True when the purchase leaves the station complete: the hub then has its editing pending
        // at the end.
        bool editScreen;
    };
    const Case cases[] = {
        {"a chair for a station with a table",
         {3, -1, -1, -1, -1, -1},
         "-1:0:-1:-1:-1:-1",
         {3, 0, -1, -1, -1, -1},
         {"Table3"},
         {"Table3", "Chair0"},
         0.5,
         250,
         false},
        {"six new parts replacing six old ones",
         {0, 0, 0, 0, 0, 0},
         "1:1:1:1:1:1",
         {1, 1, 1, 1, 1, 1},
         {},
         {"Table1", "Chair1", "Monitor1", "Cpu1", "Mouse1", "Keyboard1"},
         3.0,
         600,
         true},
        {"a model beyond the catalogue is not stored",
         {-1, -1, -1, -1, -1, -1},
         "0:9:0:0:0:0",
         {0, -1, 0, 0, 0, 0},
         {},
         {"Table0", "Monitor0", "Cpu0", "Mouse0", "Keyboard0"},
         2.5,
         250,
         false},
    };
    for (const Case& c : cases) {
        OpenFreshSave("lanhouse_parts_");
        Save(c.before);
        Load();
        if (slot->CheckAllComponentThere()) {
            // The shop is offered to unfinished stations only; a complete one is handed the text directly.
            Value result;
            std::string error;
            const Value args[] = {Value(true), Value(std::string(c.text))};
            ASSERT_TRUE(slot->CallMethod("OnInteraction", args, result, error)) << error;
        } else {
            WalkIn();
            hub->PurchaseFromText(c.text);
        }
        EXPECT_EQ(Stored(), c.after) << c.what;
        EXPECT_EQ(slot->Price, c.price) << c.what;
        // Replaced parts go as soon as the text is handed over, before the first new one arrives,
        // so the full replacement starts from an empty station.
        EXPECT_EQ(Placed(), c.placedAtOnce) << c.what;
        EXPECT_TRUE(Showing()) << c.what;
        // Stops 0.05 s before the last part is due, and the next run ends 0.05 s after it. The
        // margin keeps the check from depending on the exact frame.
        Run(c.lastPartAt - 0.05);
        EXPECT_EQ(Placed().size(), c.placedAtEnd.size() - 1) << c.what << ": one part still to come";
        Run(0.1);
        EXPECT_EQ(Placed(), c.placedAtEnd) << c.what;
        // Only the newly bought parts are animated. In the first case that is 2 - 1 = 1, since the
        // old table stays as it was.
        EXPECT_EQ(Animated(), static_cast<int>(c.placedAtEnd.size() - c.placedAtOnce.size())) << c.what;
        EXPECT_TRUE(Showing()) << c.what << ": the showcase lasts 0.5 s past the last part";
        // Brings the time to 0.55 s after the last part, just past the end of the showcase.
        Run(0.5);
        EXPECT_FALSE(Showing()) << c.what;
        EXPECT_EQ(hub->IsEditPending(slot), c.editScreen) << c.what;
        if (c.editScreen) {
            EXPECT_EQ(hub->curentPcPrice, c.price) << c.what;
        }
        // The chair is -1 at the end only in the case with index 9, so this expects the line there
        // and nowhere else.
        EXPECT_EQ(log.CapturedContains("is not in the catalogue; it is not stored"), c.after[1] == -1)
            << c.what;
    }
}

TEST_F(StationPartsTest, ATextThatIsNotSixIndicesOrASaleChangesNothing) {
    struct Case {
        const char* what;
        bool sell;
        const char* text;
        const char* line;    // the first line written: the reading's error as it is, or the station's
        const char* notice;  // what the player is told nothing happened for, if anything
    };
    const Case cases[] = {
        {"a single number", false, "0", "purchase text \"0\" has 1 piece(s); six part indices are needed",
         nullptr},
        {"a piece that is no number", false, "0:0:x:0:0:0",
         "purchase text piece 3 \"x\" is not a whole number", nullptr},
        {"the sell button", true, "", "Value  False Index -1",
         "Nothing to sell here: finish the PC, then sell parts from Edit PC"},
    };
    for (const Case& c : cases) {
        world.reset();
        // During the cleaning task, which leaves stations alone: free play's ad pacing would write lines.
        Load(1);
        WalkIn();
        // Cleared after walking in, so the exact number of lines checked below counts only what
        // the text or the sale wrote.
        log.ClearCaptured();
        if (c.sell)
            hub->SellPC();
        else
            hub->PurchaseFromText(c.text);
        // Longer than the 3.5 s that six parts and their showcase take, so a part that was wrongly
        // started would have shown by now.
        Run(4.0);
        // An ASSERT, because the entries at 0 and 1 are read next and must exist.
        ASSERT_EQ(log.Captured().size(), c.notice != nullptr ? 2U : 1U) << c.what;
        EXPECT_EQ(log.Captured()[0].text, c.line) << c.what;
        if (c.notice != nullptr) {
            EXPECT_EQ(log.Captured()[1].text, c.notice) << c.what;
        }
        // A refused text uses up the pending purchase just as a good one does.
        EXPECT_FALSE(hub->IsPurchasePending("PC1")) << c.what << ": the hand-over is over";
        EXPECT_EQ(Stored(), (Record{-1, -1, -1, -1, -1, -1})) << c.what;
        EXPECT_TRUE(Placed().empty()) << c.what;
        EXPECT_FALSE(Showing()) << c.what;
    }
}

// Only models outside the catalogue: nothing is stored or placed, and the camera is never taken.
TEST_F(StationPartsTest, APurchaseThatPlacesNothingLeavesTheViewAlone) {
    Load(1);
    WalkIn();
    // Table 9 is beyond the catalogue and the other five are -1, so no part is left to place.
    hub->PurchaseFromText("9:-1:-1:-1:-1:-1");
    Run(0.1);
    EXPECT_FALSE(Showing());
    // Looked at again well after the 0.5 s at which a first part would have come, in case the
    // camera were taken late.
    Run(1.0);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(log.CapturedContains("is not in the catalogue; it is not stored"));
    EXPECT_EQ(Stored(), (Record{-1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(Placed().empty());
}

// Task 4 is not done when the parts are paid for or even placed. The sixth part comes at 3.0 s and
// the showcase ends at 3.5 s, so the entry is still 0 at 3.4 s and 1 at 3.6 s.
TEST_F(StationPartsTest, BuyingTheFirstPcCompletesItsGuidedTask) {
    Load(4);
    WalkIn();
    hub->PurchaseFromText("0:0:0:0:0:0");
    Run(3.4);
    EXPECT_EQ(store->GetInt("task4", 0), 0);
    Run(0.2);
    EXPECT_EQ(store->GetInt("task4", 0), 1);
}

}  // namespace
}  // namespace lh
