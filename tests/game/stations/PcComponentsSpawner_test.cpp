// The part catalogue: placing parts under a spawn point from the pool, with or without the appearing
// animation, removing the first of a kind, and the kinds whose lists are named out of order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/stations/ObjectSpawn.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

class SpawnerTest : public GameTest {
  protected:
    void SetUp() override {
        pool = &world->AddService<ObjectPool>();
        world->BeginLoadBatch();
        SceneObject* catalogue = world->CreateObject("Catalogue");
        catalogue->SetActive(false);
        spawner = world->CreateObject("Spawner")->AddComponent<PcComponentsSpawner>();
        spawner->_tables = Models<PC_Table>(catalogue, "Table", 3);
        spawner->_chair = Models<PC_Chair>(catalogue, "Chair", 3);
        spawner->_monitor = Models<PC_Monitor>(catalogue, "Monitor", 3);
        spawner->_cpu = Models<PC_CPU>(catalogue, "Cpu", 3);
        spawner->_mouse = Models<PC_Mouse>(catalogue, "Mouse", 3);
        spawner->_keyboard = Models<PC_Keyboard>(catalogue, "Keyboard", 3);
        spawnPoint = world->CreateObject("SpawnPoint", world->CreateObject("PC1"));
        world->EndLoadBatch();
        world->Step(1.0 / 60);
    }
    // Templates of one kind, each with its marker on the root and its model as child 0.
    template <class Marker>
    std::vector<Ref<SceneObject>> Models(SceneObject* under, const std::string& name, int count) {
        std::vector<Ref<SceneObject>> out;
        for (int k = 0; k < count; ++k) {
            SceneObject* root = world->CreateObject(name + std::to_string(k), under);
            root->SetLocalPosition({0.1f * static_cast<float>(k), 0.75f, 0});
            root->AddComponent<Marker>();
            world->CreateObject("Model", root);
            out.emplace_back(root);
        }
        return out;
    }
    // The placed parts under the spawn point that are live, by name.
    std::vector<std::string> Placed() const {
        std::vector<std::string> names;
        for (const SceneObject* c : spawnPoint->Children()) {
            if (c->ActiveSelf()) names.push_back(c->Name());
        }
        return names;
    }
    // The one live part; a test that finds none stops loudly instead of reading null.
    const SceneObject* Only() const {
        for (const SceneObject* c : spawnPoint->Children()) {
            if (c->ActiveSelf()) return c;
        }
        std::abort();
    }

    ObjectPool* pool = nullptr;
    PcComponentsSpawner* spawner = nullptr;
    SceneObject* spawnPoint = nullptr;
};

TEST_F(SpawnerTest, EachKindPlacesFromItsOwnListAtTheTemplatesLocalPlace) {
    struct Case {
        PcComponents kind;
        const char* model;
    };
    // Keyboard (4) takes `_keyboard` and Mouse (5) `_mouse`, although the lists are named the other way
    // round from the kinds' order.
    const Case cases[] = {{PcComponents::Table, "Table2"},       {PcComponents::Chair, "Chair2"},
                          {PcComponents::Monitor, "Monitor2"},   {PcComponents::CPU, "Cpu2"},
                          {PcComponents::Keyboard, "Keyboard2"}, {PcComponents::Mouse, "Mouse2"}};
    for (const Case& c : cases) {
        spawner->SpawnComponent(c.kind, 2, true, spawnPoint, true);
        ASSERT_EQ(Placed(), std::vector<std::string>{c.model}) << c.model;
        EXPECT_FLOAT_EQ(Only()->LocalPosition().x, 0.2f) << c.model;
        EXPECT_FLOAT_EQ(Only()->LocalPosition().y, 0.75f) << c.model;
        spawner->SpawnComponent(c.kind, 0, false, spawnPoint, false);
        EXPECT_TRUE(Placed().empty()) << c.model;
    }
}

TEST_F(SpawnerTest, OnlyAPurchaseGivesTheModelItsAppearingAnimationAndAReusedCopyPlaysItsOneAgain) {
    spawner->SpawnComponent(PcComponents::Chair, 1, true, spawnPoint, true);
    EXPECT_EQ(Only()->Child(0)->GetComponent<Animator>(), nullptr);
    spawner->SpawnComponent(PcComponents::Chair, 1, false, spawnPoint, false);

    spawner->SpawnComponent(PcComponents::Monitor, 0, true, spawnPoint, false);
    const SceneObject* first = Only();
    const auto* animator = first->Child(0)->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Appear");
    for (int k = 0; k < 60; ++k) world->Step(1.0 / 60);
    spawner->SpawnComponent(PcComponents::Monitor, 0, false, spawnPoint, false);
    EXPECT_EQ(pool->FreeCount(spawner->_monitor[0].Get()), 1);

    spawner->SpawnComponent(PcComponents::Monitor, 0, true, spawnPoint, false);
    EXPECT_EQ(Only(), first) << "the pooled copy is reused";
    EXPECT_EQ(first->Child(0)->GetComponentsInChildren<Animator>().size(), 1U);
    EXPECT_LT(animator->StateTime(), 0.1f) << "bought again, it appears again";
}

TEST_F(SpawnerTest, RemovingTakesOnlyTheFirstPartOfThatKind) {
    spawner->SpawnComponent(PcComponents::Chair, 0, true, spawnPoint, true);
    spawner->SpawnComponent(PcComponents::Chair, 2, true, spawnPoint, true);
    spawner->SpawnComponent(PcComponents::Mouse, 0, true, spawnPoint, true);
    spawner->SpawnComponent(PcComponents::Chair, 2, false, spawnPoint, false);
    EXPECT_EQ(Placed(), (std::vector<std::string>{"Chair2", "Mouse0"}));
    // A removed chair leaves its station altogether; it waits in the pool.
    EXPECT_EQ(pool->FreeCount(spawner->_chair[0].Get()), 1);
    spawner->SpawnComponent(PcComponents::Keyboard, 0, false, spawnPoint, false);
    EXPECT_EQ(Placed(), (std::vector<std::string>{"Chair2", "Mouse0"})) << "no keyboard to remove";
}

TEST_F(SpawnerTest, RemovingATableLogsWhatItLookedForAndKeepsItUnderTheSpawnPoint) {
    spawner->SpawnComponent(PcComponents::Table, 0, false, spawnPoint, false);
    EXPECT_TRUE(log.CapturedContains("ObjecytSpawnPoint --- "));
    EXPECT_FALSE(log.CapturedContains("Objecyt found"));

    spawner->SpawnComponent(PcComponents::Table, 1, true, spawnPoint, true);
    spawner->SpawnComponent(PcComponents::Table, 1, false, spawnPoint, false);
    EXPECT_TRUE(log.CapturedContains("Objecyt foundSpawnPoint --- Table1 (PC_Table)"));
    EXPECT_TRUE(Placed().empty());
    ASSERT_EQ(spawnPoint->ChildCount(), 1);
    EXPECT_FALSE(spawnPoint->Child(0)->ActiveSelf());
}

TEST_F(SpawnerTest, KindPcAndModelsOutsideTheCatalogueDoNothing) {
    struct Case {
        PcComponents kind;
        int index;
        bool state;
    };
    const Case cases[] = {
        {PcComponents::PC, 0, true},     {PcComponents::PC, 0, false},       {PcComponents::Table, 3, true},
        {PcComponents::Mouse, -1, true}, {PcComponents::Keyboard, 99, true},
    };
    for (const Case& c : cases) {
        log.ClearCaptured();
        spawner->SpawnComponent(c.kind, c.index, c.state, spawnPoint, false);
        EXPECT_EQ(spawnPoint->ChildCount(), 0) << static_cast<int>(c.kind) << " " << c.index;
        // Quietly: the stations and the shop already name a model the catalogue lacks.
        EXPECT_TRUE(log.Captured().empty()) << static_cast<int>(c.kind) << " " << c.index;
    }
    EXPECT_EQ(spawner->ModelCount(PcComponents::PC), 0);
    EXPECT_EQ(spawner->ModelCount(PcComponents::Keyboard), 3);
}

TEST_F(SpawnerTest, ASecondCatalogueRemovesItselfAndTheFirstStays) {
    world->BeginLoadBatch();
    auto* second = world->CreateObject("Spawner2")->AddComponent<PcComponentsSpawner>();
    world->EndLoadBatch();
    world->Step(1.0 / 60);
    EXPECT_EQ(PcComponentsSpawner::i.Get(), spawner);
    EXPECT_EQ(world->FindObjectsOfType<PcComponentsSpawner>().size(), 1U);
    (void)second;
}

}  // namespace
}  // namespace lh
