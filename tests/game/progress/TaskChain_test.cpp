// The task chain and its neighbours: stored indices of any kind, the guarded completions, the level
// event lines and their file, play time across an offline start, and task rows past the reward list.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/progress/AchievementsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskAndRewards.h"
#include "game/progress/TaskItem.h"
#include "game/progress/TaskManager.h"
#include "game/services/GameAnalytics_Custom.h"
#include "game/state/GameKeys.h"
#include "game/ui/UIManager.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// A save of its own and a scene with the task chain, the registry, the hub and the event sink; each
// Load is a scene start in a new world on the same save.
class TaskChainTest : public GameTest {
  protected:
    // The event file sits beside the save, in the save's folder of its own.
    void SetUp() override { OpenFreshSave("lanhouse_chain_"); }
    void Load() {
        NewWorld().AddService<Devices>(log);
        world->BeginLoadBatch();
        events = world->CreateObject("Events")->AddComponent<GameAnalytics_Custom>();
        SceneObject* managers = world->CreateObject("Managers");
        level = managers->AddComponent<LevelManager>();
        tasks = managers->AddComponent<TaskManager>();
        hub = world->CreateObject("HUD")->AddComponent<UIManager>();
        for (auto* task : {&level->_task1, &level->_task2, &level->_task3, &level->_task4, &level->_task5}) {
            SceneObject* o = world->CreateObject("Task", managers);
            o->SetActive(false);
            *task = o;
        }
        world->EndLoadBatch();
        Step(1);
        log.ClearCaptured();
    }
    void Step(int frames) {
        for (int k = 0; k < frames; ++k) world->Step(kFrame);
    }

    GameAnalytics_Custom* events = nullptr;
    LevelManager* level = nullptr;
    TaskManager* tasks = nullptr;
    UIManager* hub = nullptr;
};

TEST_F(TaskChainTest, StoredIndexOfAnyKindSetsUpATaskOrFreePlay) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        int index;
        bool freePlay;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0, false},
        {"the wiring task", 3, 3, false},
        {"negative", -1, -1, true},
        {"far into free play", INT_MAX, INT_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFreshSave("lanhouse_chain_");
        if (c.stored) store->SetInt(GameKeys::Key_TaskIndex, *c.stored);
        Load();
        EXPECT_EQ(level->_currentTaskIndex, c.index);
        EXPECT_EQ(LevelManager::IsFreePlay(level->_currentTaskIndex), c.freePlay);
        if (!c.freePlay) {
            EXPECT_TRUE(level->IsCurrentTask(static_cast<GuidedTask>(c.index)));
        }
        // Free play counts on without wrapping into the guided tasks.
        level->LevelComplete();
        EXPECT_EQ(store->GetInt(GameKeys::Key_TaskIndex, -99), c.index == INT_MAX ? INT_MAX : c.index + 1);
    }
}

TEST_F(TaskChainTest, AStoredTextIndexIsAnErrorLineAndTheFirstTask) {
    store->SetString(GameKeys::Key_TaskIndex, "three");
    NewWorld().BeginLoadBatch();
    level = world->CreateObject("Managers")->AddComponent<LevelManager>();
    world->EndLoadBatch();
    Step(1);
    EXPECT_EQ(level->_currentTaskIndex, 0);
    EXPECT_TRUE(log.CapturedContains("the saved task index is a string, not a whole number"));
}

TEST_F(TaskChainTest, EachCompletionCountsOnlyForItsOwnSetUpTaskAndOnlyOnce) {
    store->SetInt(GameKeys::Key_TaskIndex, 1);
    Load();
    // Another task's owner, then the right one twice: one step.
    EXPECT_FALSE(hub->TaskComplete(GuidedTask::Wiring));
    EXPECT_FALSE(hub->TaskComplete(GuidedTask::TakeOver));
    EXPECT_TRUE(hub->TaskComplete(GuidedTask::Cleaning));
    EXPECT_FALSE(hub->TaskComplete(GuidedTask::Cleaning));
    EXPECT_EQ(store->GetInt(GameKeys::Key_TaskIndex, -1), 2);
    EXPECT_EQ(store->GetInt(TaskManager::EarnedKey(1), 0), 1);
    // The next task counts only once Continue has set it up.
    EXPECT_FALSE(hub->TaskComplete(GuidedTask::Tablet));
    hub->NextLevel();
    EXPECT_TRUE(Got(level->_task3).ActiveSelf());
    EXPECT_TRUE(hub->TaskComplete(GuidedTask::Tablet));
    EXPECT_EQ(store->GetInt(GameKeys::Key_TaskIndex, -1), 3);
    EXPECT_TRUE(log.CapturedContains("task 3 reported done while the current task is 1: ignored"));
}

TEST_F(TaskChainTest, LevelEventsGoToTheLogAndTheFileBesideTheSave) {
    Load();
    // No start in this run yet (the scene start above reported one: put the sink back to a fresh run).
    events->_time = 0;
    events->LevelPass(2, "");
    world->GetTime().realtimeSinceStartup = 125.7;
    events->LevelStart(3, "");
    events->LevelPass(3, "");
    EXPECT_TRUE(log.CapturedContains("0__LevelStart_2"));
    EXPECT_TRUE(log.CapturedContains("Level Start 4"));
    EXPECT_TRUE(log.CapturedContains("125__LevelStart_3"));
    std::ifstream file(path.parent_path() / GameAnalytics_Custom::kEventFile);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(file, line)) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Level Start 1");  // the scene start
    EXPECT_EQ(lines[lines.size() - 3], "0__LevelStart_2");
    EXPECT_EQ(lines[lines.size() - 2], "Level Start 4");
    EXPECT_EQ(lines[lines.size() - 1], "125__LevelStart_3");
}

TEST_F(TaskChainTest, PlayTimeNeverGoesBackAfterAnOfflineStartAndSkipsWithoutARegistry) {
    // A previous run saved a start late in its own clock; this run starts offline.
    store->SetFloat(AchievementsManager::SessionStartTimeKey, 3000.0f);
    store->SetFloat(AchievementsManager::AccumulatedSessionTimeKey, 50.0f);
    auto& devices = NewWorld().AddService<Devices>(log);
    devices.SetInternetReachable(false);
    world->BeginLoadBatch();
    auto* clock = world->CreateObject("PlayTime")->AddComponent<AchievementsManager>();
    world->EndLoadBatch();
    Step(10 * 60);
    devices.SetInternetReachable(true);
    Step(6 * 60);
    // Only the online stretch counts; no registry in this scene, so no mark and no crash.
    EXPECT_GE(clock->accumulatedSessionTime, 50.0f + 4.9f);
    EXPECT_LE(clock->accumulatedSessionTime, 50.0f + 6.1f);
    world->SendApplicationQuit();
    EXPECT_FLOAT_EQ(store->GetFloat(AchievementsManager::AccumulatedSessionTimeKey),
                    clock->accumulatedSessionTime);
}

TEST_F(TaskChainTest, ARowPastTheRewardListIsAnErrorLineAndCannotBeClaimed) {
    store->SetInt(GameKeys::Key_TaskIndex, 5);
    store->SetInt(TaskManager::EarnedKey(1), 1);
    Load();
    auto* list = tasks->GameObject().AddComponent<TaskAndRewards>();
    list->_rewards = {100};
    tasks->_rewards = list;
    SceneObject* panel = world->CreateObject("Panel");
    panel->SetActive(false);
    TaskItem* rows[2] = {};
    for (auto*& row : rows) {
        SceneObject* o = world->CreateObject("Row", panel);
        row = o->AddComponent<TaskItem>();
        row->_reward = world->CreateObject("Reward", o)->AddComponent<Text>();
        row->_calimText = world->CreateObject("State", o)->AddComponent<Text>();
    }
    tasks->_taskPanel = panel;
    tasks->OpenTaskPanel();
    EXPECT_TRUE(log.CapturedContains("task row 1 has no entry in the reward list"));
    EXPECT_EQ(Got(rows[1]->_calimText).text, "CLAIM");
    EXPECT_FALSE(rows[1]->canCalim);
    rows[1]->onItemClaim();
    EXPECT_EQ(store->GetInt(TaskManager::ClaimedKey(1), 0), 0);
    EXPECT_EQ(rows[0]->Reward, 100);
    EXPECT_EQ(Got(rows[0]->_calimText).text, "REMAINING");
}

}  // namespace
}  // namespace lh
