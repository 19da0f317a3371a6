// The hub's level flow without an ad manager: every step that needs one says so in an error line and
// the flow goes on; the take-over names the cafe whichever button is pressed and completes once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/cafe/InternetCafeManager.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameKeys.h"
#include "game/ui/UIManager.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/InputField.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

class LevelFlowTest : public GameTest {
  protected:
    void SetUp() override {
        OpenFreshSave("lanhouse_levelflow_");
        NewWorld();
        world->BeginLoadBatch();
        SceneObject* managers = world->CreateObject("Managers");
        level = managers->AddComponent<LevelManager>();
        managers->AddComponent<InternetCafeManager>();
        SceneObject* hudObject = world->CreateObject("HUD");
        hub = hudObject->AddComponent<UIManager>();
        SceneObject* panel = world->CreateObject("TakeOver", hudObject);
        panel->SetActive(false);
        hub->_purchaseCafePanel = panel;
        name = world->CreateObject("Name", panel)->AddComponent<InputField>();
        hub->_cafeNameField = name;
        SceneObject* done = world->CreateObject("LevelComplete", hudObject);
        done->SetActive(false);
        hub->_levelComplete = done;
        world->EndLoadBatch();
        Step(2);
    }
    void Step(int frames) {
        for (int k = 0; k < frames; ++k) world->Step(1.0 / 60);
    }

    LevelManager* level = nullptr;
    UIManager* hub = nullptr;
    InputField* name = nullptr;
};

TEST_F(LevelFlowTest, StepsThatNeedTheAdManagerSayItIsMissingAndTheFlowGoesOn) {
    struct Case {
        const char* step;
        void (*run)(UIManager& hub);
    };
    const Case cases[] = {
        {"the double reward", [](UIManager& h) { h.OnGetDoubleReward(); }},
        {"the VIP customer", [](UIManager& h) { h.VipCustomer(true); }},
        {"the video unlock", [](UIManager& h) { h.VideoUnlock(); }},
        {"the interstitial after its notice", [](UIManager& h) { h.ShowAdWidDelay(); }},
    };
    for (const Case& c : cases) {
        log.ClearCaptured();
        c.run(*hub);
        EXPECT_TRUE(log.CapturedContains("UI hub: no ad manager for " + std::string(c.step) + ": skipped"))
            << c.step;
    }
    // The notice step went on to the next attempt all the same.
    EXPECT_TRUE(hub->IsInvoking("ShowAd"));

    // Continue into the first-PC task (which asks for an interstitial) still sets the task up.
    store->SetInt(GameKeys::Key_TaskIndex, 4);
    log.ClearCaptured();
    hub->NextLevel();
    EXPECT_TRUE(level->IsCurrentTask(GuidedTask::FirstPc));
    EXPECT_TRUE(log.CapturedContains("UI hub: no ad manager for the interstitial after a task: skipped"));
}

TEST_F(LevelFlowTest, TakeOverNamesTheCafeEitherWayAndCompletesOnceTwoSecondsLater) {
    name->SetText("Night Owl");
    hub->PurchaseCafe(false);
    EXPECT_EQ(store->GetString(GameKeys::Key_CafeName), "Night Owl");
    EXPECT_FALSE(hub->purchasing);
    name->SetText("Byte Corner");
    hub->PurchaseCafe(true);
    hub->PurchaseCafe(true);
    EXPECT_EQ(store->GetString(GameKeys::Key_CafeName), "Byte Corner");
    Step(110);
    EXPECT_FALSE(Got(hub->_levelComplete).ActiveSelf());
    Step(20);
    EXPECT_TRUE(Got(hub->_levelComplete).ActiveSelf());
    EXPECT_EQ(store->GetInt(GameKeys::Key_TaskIndex, -1), 1);
    Step(200);
    EXPECT_EQ(store->GetInt(GameKeys::Key_TaskIndex, -1), 1);
}

}  // namespace
}  // namespace lh
