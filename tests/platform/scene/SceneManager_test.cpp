// Scene switches: at the end of the frame, background loads held at 0.9, what survives and what goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/Counter.h"
#include "platform/scene/PlatformTypes.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestFiles.h"

namespace lh {

// Keeps its object through scene loads, the way the game's long-lived managers do, and notes its end.
class Keeper : public Component {
    LH_COMPONENT(Keeper, Component)
  public:
    static inline int destroyed = 0;
    void Awake() override { GetWorld().DontDestroyOnLoad(&GameObject()); }
    void OnDestroy() override { ++destroyed; }
};
LH_DEFINE_COMPONENT(Keeper)

namespace {

// Hears which scenes finished loading.
class LoadListener : public Service {
  public:
    void OnSceneLoaded(World& world, int sceneId) override {
        loaded.push_back(sceneId);
        objectsSeen.push_back(static_cast<int>(world.Roots().size()));
    }
    std::vector<int> loaded;
    std::vector<int> objectsSeen;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    SceneManagerTest() {
        RegisterPlatformTypes(registry);
        registry.Add<Keeper>();
        log.SetMuted(true);
        Keeper::destroyed = 0;
        files.Scene("splash", R"({"name": "Splash", "objects": [
          {"name": "Services", "components": [{"type": "Keeper"}]},
          {"name": "Logo", "components": [{"type": "Counter"}]}]})");
        files.Scene(
            "mainmenu",
            R"({"name": "MainMenu", "objects": [{"name": "Menu", "components": [{"type": "Counter"}]}]})");
        files.Scene("gameplay", R"({"name": "GamePlay", "objects": [{"name": "Cafe"}, {"name": "Street"}]})");
        files.Scene("broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    }

    SceneTestFiles files;
    TypeRegistry registry;
    Log log;
    World world{log};
    LoadListener& listener = world.AddService<LoadListener>();
    SceneManager& scenes = world.AddService<SceneManager>(world, registry, files.root);
};

}  // namespace

TEST_F(SceneManagerTest, SwitchHappensAtTheEndOfTheFrameByNameOrBuildPosition) {
    ASSERT_TRUE(scenes.LoadSceneNow(0).Ok());
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);

    scenes.LoadScene("MainMenu");
    EXPECT_NE(world.FindPath("Logo"), nullptr) << "nothing changes before the frame ends";
    world.Step(1.0 / 60);
    EXPECT_EQ(world.FindPath("Logo"), nullptr);
    EXPECT_NE(world.FindPath("Menu"), nullptr);
    EXPECT_EQ(scenes.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);

    scenes.LoadScene(2);
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.ActiveSceneName(), "GamePlay");
    EXPECT_NE(world.FindPath("Cafe"), nullptr);
    EXPECT_EQ(listener.loaded.size(), 3u);
    EXPECT_EQ(listener.loaded.back(), scenes.ActiveSceneId());
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndEverythingElseOfTheOldSceneIsGone) {
    ASSERT_TRUE(scenes.LoadSceneNow("Splash").Ok());
    Ref<SceneObject> services(world.FindPath("Services"));
    Ref<Counter> logo(world.FindPath("Logo")->GetComponent<Counter>());
    // An object made at run time belongs to the scene that was active.
    Ref<SceneObject> spawned(world.CreateObject("Spawned"));
    ASSERT_TRUE(services && logo && spawned);

    ASSERT_TRUE(scenes.LoadSceneNow("GamePlay").Ok());
    EXPECT_TRUE(services) << "kept through the load";
    EXPECT_FALSE(logo) << "a reference into the old scene reads as absent";
    EXPECT_FALSE(spawned);
    EXPECT_EQ(world.FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(Keeper::destroyed, 0);
    // The services see the new scene complete, with the kept object beside it.
    EXPECT_EQ(listener.objectsSeen.back(), 3);
    EXPECT_TRUE(scenes.WasVisited(0));
    EXPECT_FALSE(scenes.WasVisited(1));
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsAtNinetyPercentUntilLetIn) {
    ASSERT_TRUE(scenes.LoadSceneNow("Splash").Ok());
    std::shared_ptr<SceneLoadOperation> op = scenes.LoadSceneAsync("GamePlay");
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed = [&](SceneLoadOperation&) { ++completions; };
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    for (int frame = 0; frame < 10; ++frame) world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
    EXPECT_NE(world.FindPath("Logo"), nullptr);

    op->allowSceneActivation = true;
    world.Step(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(op->Error().has_value());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scenes.ActiveSceneName(), "GamePlay");
    EXPECT_EQ(world.FindPath("Logo"), nullptr);
    EXPECT_NE(world.FindPath("Services"), nullptr);
    world.Step(1.0 / 60);
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, BackgroundLoadLetInFromTheStartStillTakesALaterFrame) {
    ASSERT_TRUE(scenes.LoadSceneNow("Splash").Ok());
    auto op = scenes.LoadSceneAsync(1);
    world.Step(1.0 / 60);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
    world.Step(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "MainMenu");
}

TEST_F(SceneManagerTest, HeldLoadOfAReplacedSceneIsDroppedAndNeverSwitches) {
    // Replaced at once (a script's load) and at a frame end (the game's own switch).
    for (const bool atFrameEnd : {false, true}) {
        ASSERT_TRUE(scenes.LoadSceneNow("Splash").Ok());
        std::shared_ptr<SceneLoadOperation> held = scenes.LoadSceneAsync("GamePlay");
        held->allowSceneActivation = false;
        int completions = 0;
        held->completed = [&](SceneLoadOperation&) { ++completions; };
        world.Step(1.0 / 60);
        ASSERT_FLOAT_EQ(held->Progress(), 0.9f);

        if (atFrameEnd) {
            scenes.LoadScene("MainMenu");
            world.Step(1.0 / 60);
        } else {
            ASSERT_TRUE(scenes.LoadSceneNow("MainMenu").Ok());
        }
        EXPECT_TRUE(held->Dropped()) << (atFrameEnd ? "at a frame end" : "at once");
        EXPECT_TRUE(held->IsDone());
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(scenes.IsLoading());
        // Let in late, it still switches nothing.
        held->allowSceneActivation = true;
        for (int frame = 0; frame < 3; ++frame) world.Step(1.0 / 60);
        EXPECT_EQ(scenes.ActiveSceneName(), "MainMenu");
    }
    // The menu's own held load is kept.
    std::shared_ptr<SceneLoadOperation> own = scenes.LoadSceneAsync("GamePlay");
    own->allowSceneActivation = false;
    world.Step(1.0 / 60);
    EXPECT_FALSE(own->Dropped());
    own->allowSceneActivation = true;
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.ActiveSceneName(), "GamePlay");
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheOldSceneAndReportsOnce) {
    ASSERT_TRUE(scenes.LoadSceneNow("Splash").Ok());
    scenes.LoadScene("broken");
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
    EXPECT_NE(world.FindPath("Logo"), nullptr);
    EXPECT_EQ(world.FindPath("X"), nullptr);
    const auto error = scenes.TakeLoadError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->Text().find("unknown component type 'Nope'"), std::string::npos) << error->Text();
    EXPECT_FALSE(scenes.TakeLoadError().has_value());

    auto op = scenes.LoadSceneAsync("missing");
    world.Step(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Error().has_value());
    EXPECT_LT(op->Progress(), 0.9f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
}

}  // namespace lh
