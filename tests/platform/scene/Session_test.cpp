// A session wires the save, the world and its services, and reaches a scene the way the app would.
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"
#include "tests/platform/scene/SceneTestFiles.h"

namespace lh {

// Made by the first scene and kept through loads; reads a stored value the way game code does.
class Registrar : public Component {
    LH_COMPONENT(Registrar, Component)
  public:
    int visits = 0;
    void Awake() override {
        GetWorld().DontDestroyOnLoad(&GameObject());
        if (SaveStore* store = GameServices::StoreOf(*this)) {
            visits = store->GetInt("Visits", 0) + 1;
            store->SetInt("Visits", visits);
        }
    }
};
LH_DEFINE_COMPONENT(Registrar)

namespace {

std::unique_ptr<Session> Open(const SceneTestFiles& files) {
    SessionOptions options;
    options.contentRoot = files.root;
    options.savePath = files.root / "save.db";
    options.seed = 42;
    options.registerGameTypes = [](TypeRegistry& registry) { registry.Add<Registrar>(); };
    std::string error;
    auto session = Session::Open(std::move(options), error);
    EXPECT_NE(session, nullptr) << error;
    if (session) session->GetLog().SetMuted(true);
    return session;
}

}  // namespace

TEST(SessionTest, ReachingAScenePassesThroughTheEarlierOnesOnce) {
    SceneTestFiles files;
    files.Scene("splash", R"({"objects": [{"name": "Services", "components": [{"type": "Registrar"}]}]})");
    files.Scene("mainmenu", R"({"objects": [{"name": "Menu"}]})");
    files.Scene("gameplay", R"({"objects": [{"name": "Cafe"}]})");
    files.Scene("test_room", R"({"objects": [{"name": "Room"}]})");
    auto session = Open(files);
    ASSERT_NE(session, nullptr);
    World& world = session->GetWorld();

    const SceneLoadResult r = session->Reach("GamePlay");
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    EXPECT_EQ(session->Scenes().ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(session->Scenes().WasVisited(0));
    EXPECT_TRUE(session->Scenes().WasVisited(1));
    EXPECT_EQ(world.GetTime().frameCount, 2) << "one frame in each earlier scene";
    SceneObject* services = world.FindPath("Services");
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->GetComponent<Registrar>()->visits, 1);
    EXPECT_EQ(session->Store().GetInt("Visits"), 1);
    EXPECT_EQ(world.FindPath("Menu"), nullptr);

    // Back to an earlier scene, and to one outside the build list: no second pass through the splash.
    ASSERT_TRUE(session->Reach("MainMenu").Ok());
    ASSERT_TRUE(session->Reach("test_room").Ok());
    EXPECT_EQ(session->Scenes().ActiveSceneBuildIndex(), -1);
    EXPECT_EQ(world.FindObjectsOfType<Registrar>().size(), 1u);
    EXPECT_EQ(session->Store().GetInt("Visits"), 1);
}

TEST(SessionTest, SeedMakesTheSameDrawsAndStepsAreFixed) {
    SceneTestFiles files;
    files.Scene("splash", R"({"objects": [{"name": "A"}]})");
    auto a = Open(files);
    ASSERT_NE(a, nullptr);
    const int first = a->GetWorld().GetRandom().Range(0, 1000000);
    a.reset();
    auto b = Open(files);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWorld().GetRandom().Range(0, 1000000), first);
    b->StepFrames(60);
    EXPECT_NEAR(b->GetWorld().GetTime().time, 1.0, 1e-9);
}

TEST(SessionTest, OpeningFailsWithoutAContentFolder) {
    SessionOptions options;
    options.contentRoot = "/nonexistent/lanhouse/content";
    std::string error;
    EXPECT_EQ(Session::Open(std::move(options), error), nullptr);
    EXPECT_NE(error.find("/nonexistent/lanhouse/content"), std::string::npos) << error;
}

}  // namespace lh
