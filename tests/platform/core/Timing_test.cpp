// Delayed calls by name, routines and the time scale.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

class Ticker : public Component {
    LH_COMPONENT(Ticker, Component)
  public:
    int rings = 0;
    std::vector<std::int64_t> ringFrames;
    std::vector<std::string> steps;
    static void Describe(TypeBuilder<Ticker>& t) {
        t.Method("Ring", &Ticker::Ring).Method("Walk", &Ticker::Walk);
    }
    void Ring() {
        ++rings;
        ringFrames.push_back(GetTime().frameCount);
    }
    Routine Walk() {
        steps.push_back("start");
        co_await WaitForSeconds(1.0);
        steps.push_back("after game second");
        co_await NextFrame();
        steps.push_back("next frame");
        co_await Child();
        steps.push_back("after child");
    }
    Routine Child() {
        steps.push_back("child");
        co_await WaitForSeconds(0.5);
        steps.push_back("child done");
    }
};
LH_DEFINE_COMPONENT(Ticker)

class TimingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ticker = world.CreateObject("T")->AddComponent<Ticker>();
        world.Step(kStep);
    }
    void Run(int frames) {
        for (int k = 0; k < frames; ++k) world.Step(kStep);
    }
    static constexpr double kStep = 1.0 / 60.0;
    Log log;
    World world{log};
    Ticker* ticker = nullptr;
};

TEST_F(TimingTest, DelayedCallFiresOnceInTheFrameItFallsDue) {
    const std::int64_t from = world.GetTime().frameCount;
    ticker->Invoke("Ring", 1.0f);
    EXPECT_TRUE(ticker->IsInvoking("Ring"));
    Run(59);
    EXPECT_EQ(ticker->rings, 0);
    Run(1);
    ASSERT_EQ(ticker->rings, 1);
    EXPECT_EQ(ticker->ringFrames[0], from + 60);
    EXPECT_FALSE(ticker->IsInvoking("Ring"));
    Run(120);
    EXPECT_EQ(ticker->rings, 1);
}

TEST_F(TimingTest, CancelledCallNeverFiresAndLaterOnesStillDo) {
    ticker->Invoke("Ring", 0.5f);
    ticker->CancelInvoke("Ring");
    EXPECT_FALSE(ticker->IsInvoking("Ring"));
    ticker->Invoke("Ring", 1.0f);
    Run(90);
    EXPECT_EQ(ticker->rings, 1);
}

TEST_F(TimingTest, RepeatingCallKeepsFiringUntilCancelled) {
    ticker->InvokeRepeating("Ring", 0.5f, 0.5f);
    Run(121);
    EXPECT_EQ(ticker->rings, 4);
    ticker->CancelInvoke();
    Run(120);
    EXPECT_EQ(ticker->rings, 4);
}

TEST_F(TimingTest, UnknownMethodIsAnErrorLineNotACrash) {
    log.SetCapture(true);
    log.SetMuted(true);
    ticker->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.CapturedContains("Trying to Invoke method: Ticker.Nope couldn't be called."));
}

TEST_F(TimingTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeWaits) {
    std::vector<std::string> seen;
    ticker->Invoke("Ring", 0.5f);
    ticker->StartCoroutine("game", [](std::vector<std::string>& out) -> Routine {
        co_await WaitForSeconds(0.5);
        out.push_back("game");
    }(seen));
    ticker->StartCoroutine("real", [](std::vector<std::string>& out) -> Routine {
        co_await WaitForSecondsRealtime(0.5);
        out.push_back("real");
    }(seen));
    world.GetTime().timeScale = 0.0f;
    Run(60);
    EXPECT_EQ(seen, std::vector<std::string>{"real"});
    EXPECT_EQ(ticker->rings, 0);
    world.GetTime().timeScale = 1.0f;
    Run(31);
    EXPECT_EQ(seen, (std::vector<std::string>{"real", "game"}));
    EXPECT_EQ(ticker->rings, 1);
}

TEST_F(TimingTest, RoutineRunsToFirstWaitAtOnceThenStepsThroughItsWaits) {
    ticker->StartCoroutine("Walk");
    EXPECT_EQ(ticker->steps, std::vector<std::string>{"start"});
    Run(60);
    EXPECT_EQ(ticker->steps.back(), "after game second");
    Run(1);
    EXPECT_EQ(ticker->steps.back(), "child");
    Run(29);
    EXPECT_EQ(ticker->steps.back(), "child");
    Run(1);
    EXPECT_EQ(ticker->steps, (std::vector<std::string>{"start", "after game second", "next frame", "child",
                                                       "child done", "after child"}));
    EXPECT_FALSE(ticker->IsRunningCoroutine("Walk"));
}

TEST_F(TimingTest, RoutineStopsForGoodWhenItsObjectIsDeactivated) {
    ticker->StartCoroutine("Walk");
    ticker->GameObject().SetActive(false);
    ticker->GameObject().SetActive(true);
    Run(200);
    EXPECT_EQ(ticker->steps, std::vector<std::string>{"start"});
    EXPECT_EQ(world.Routines().Count(), 0U);
}

TEST_F(TimingTest, RoutineCannotStartOnInactiveObjectAndStopsWithDestroyedOwner) {
    log.SetCapture(true);
    log.SetMuted(true);
    ticker->GameObject().SetActive(false);
    ticker->StartCoroutine("Walk");
    EXPECT_TRUE(ticker->steps.empty());
    EXPECT_TRUE(log.CapturedContains("Coroutine couldn't be started"));
    ticker->GameObject().SetActive(true);
    ticker->StartCoroutine("Walk");
    world.Destroy(&ticker->GameObject());
    Run(100);
    EXPECT_EQ(world.Routines().Count(), 0U);
}

TEST_F(TimingTest, ConditionWaitResumesInTheFrameItHolds) {
    int counter = 0;
    bool done = false;
    ticker->StartCoroutine([](int& c, bool& d) -> Routine {
        co_await WaitUntil([&c] { return c >= 3; });
        d = true;
    }(counter, done));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(done);
        ++counter;
        Run(1);
    }
    EXPECT_TRUE(done);
}

}  // namespace lh
