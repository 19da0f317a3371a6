// Checks what the renderer is fed: primitives at their world size, and the game's stand-ins (a station's
// fire, the task burst, the coin animator's coins) replaced by the desktop's own effects.
#include "frontend/desktop/SceneFeed.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Effects.h"
#include "game/state/CashManager.h"
#include "game/state/VfxManager.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"
#include "platform/core/World.h"
#include "platform/scene/Materials.h"
#include "platform/scene/Renderable.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Instances of a shape drawn in exactly this colour, to find one object's primitive among the rest.
int Count(const std::vector<DrawInstance>& drawn, Shape shape, const Color& c) {
    int n = 0;
    for (const DrawInstance& d : drawn)
        n += d.shape == shape && d.color == glm::vec4(c.r, c.g, c.b, c.a) ? 1 : 0;
    return n;
}

TEST(SceneFeedModel, UnitShapesStretchToTheRenderableSize) {
    struct Case {
        RenderShape shape;
        glm::vec3 unitPoint;  // a point on the unit shape of DrawList.h
        glm::vec3 expected;   // where it must land for size (2, 4, 6) at (1, 2, 3)
    };
    const Case cases[] = {
        {RenderShape::Box, {0.5f, 0.5f, 0.5f}, {2.0f, 4.0f, 6.0f}},
        {RenderShape::Cylinder,
         {0.5f, 1.0f, 0.0f},
         {2.0f, 4.0f, 3.0f}},  // rim of the top: diameter x, height y
        {RenderShape::Capsule, {0.0f, -1.0f, 0.5f}, {1.0f, 0.0f, 6.0f}},
        {RenderShape::Sphere, {0.0f, 0.5f, 0.0f}, {1.0f, 3.0f, 3.0f}},  // diameter x, round whatever y says
        {RenderShape::Plane, {5.0f, 0.0f, -5.0f}, {2.0f, 2.0f, 0.0f}},  // a 10 x 10 plane, width x, depth z
    };
    Log log;
    World world(log);
    SceneObject* object = world.CreateObject("Thing");
    object->SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* renderable = object->AddComponent<Renderable>();
    renderable->size = {2.0f, 4.0f, 6.0f};
    for (const Case& c : cases) {
        renderable->shape = c.shape;
        const glm::vec3 at = Apply(SceneFeed::ModelOf(*renderable), c.unitPoint);
        EXPECT_NEAR(glm::distance(at, c.expected), 0.0f, 1e-4f) << Renderable::ShapeName(c.shape);
    }
}

TEST(SceneFeedModel, OnlyLiveRenderablesAreDrawnAndParentsCarryThem) {
    Log log;
    World world(log);
    SceneObject* parent = world.CreateObject("Shelf");
    parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->SetLocalScale(glm::vec3(2.0f));
    SceneObject* shown = world.CreateObject("Box", parent);
    shown->SetLocalPosition({1.0f, 0.0f, 0.0f});
    shown->AddComponent<Renderable>();
    world.CreateObject("Hidden", parent)->AddComponent<Renderable>()->GameObject().SetActive(false);
    world.CreateObject("Off", parent)->AddComponent<Renderable>()->SetEnabled(false);

    SceneFeed feed;
    Camera camera;
    std::vector<DrawInstance> drawn;
    feed.Build(world, camera, 0.0, drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(glm::distance(glm::vec3(drawn[0].model[3]), glm::vec3(12.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(drawn[0].model[0])), 2.0f, 1e-4f);
}

TEST(SceneFeedModel, SeeThroughObjectsFadeWithTheirChildrenAndTheHiddenOneIsLeftOut) {
    Log log;
    World world(log);
    SceneObject* wall = world.CreateObject("Wall");
    wall->AddComponent<Renderable>();
    world.CreateObject("Poster", wall)->AddComponent<Renderable>();
    SceneObject* desk = world.CreateObject("Desk");
    desk->AddComponent<Renderable>();
    SceneObject* player = world.CreateObject("Player");
    world.CreateObject("Body", player)->AddComponent<Renderable>();

    SceneFeed feed;
    Camera camera;
    std::vector<DrawInstance> drawn;
    const auto alphas = [&] {
        std::vector<float> a;
        for (const DrawInstance& d : drawn) a.push_back(d.color.a);
        return a;
    };
    const SceneObject* seeThrough[] = {wall};
    feed.SetSeeThrough(seeThrough);
    feed.SetHidden(player);
    // Wall, poster and desk are drawn, the player's body is not; the wall and its poster fade over a
    // quarter of a second, not at once.
    feed.Build(world, camera, 0.0, drawn);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(feed.LastStats().hidden, 1);
    EXPECT_EQ(alphas(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    feed.Build(world, camera, 0.1, drawn);
    const std::vector<float> half = alphas();
    EXPECT_LT(half[0], 1.0f);
    EXPECT_GT(half[0], SceneFeed::kSeeThroughAlpha);
    EXPECT_EQ(half[0], half[1]);
    EXPECT_EQ(half[2], 1.0f);
    feed.Build(world, camera, 0.5, drawn);
    EXPECT_NEAR(alphas()[0], SceneFeed::kSeeThroughAlpha, 1e-5f);
    EXPECT_EQ(feed.LastStats().seeThrough, 2);
    // Told nothing, the wall fades back and everything draws as it is.
    feed.SetSeeThrough({});
    feed.SetHidden(nullptr);
    feed.Build(world, camera, 0.6, drawn);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_LT(alphas()[0], 1.0f);
    feed.Build(world, camera, 1.0, drawn);
    EXPECT_EQ(alphas(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    // A wall that goes away while faded is simply forgotten.
    feed.SetSeeThrough(seeThrough);
    feed.Build(world, camera, 1.1, drawn);
    feed.Build(world, camera, 1.2, drawn);
    feed.SetSeeThrough({});
    world.DestroyImmediate(wall);
    feed.Build(world, camera, 1.3, drawn);
    EXPECT_EQ(feed.LastStats().seeThrough, 0);
}

TEST(SceneFeedModel, ASharedMaterialPaintsEveryUserAndARecolourReachesAll) {
    Log log;
    World world(log);
    auto& materials = world.AddService<Materials>();
    materials.Define({.name = "Wall",
                      .color = {0.2f, 0.4f, 0.6f, 1.0f},
                      .mainTexture = "",
                      .tiling = 2.5f,
                      .emission = 0.3f});
    for (const char* name : {"North", "South"}) {
        auto* r = world.CreateObject(name)->AddComponent<Renderable>();
        r->material = "Wall";
    }
    // An unknown material falls back on the renderable's own colour rather than vanishing.
    auto* stray = world.CreateObject("Stray")->AddComponent<Renderable>();
    stray->material = "Nowhere";
    stray->color = {1.0f, 0.0f, 0.0f, 1.0f};

    SceneFeed feed;
    Camera camera;
    std::vector<DrawInstance> drawn;
    feed.Build(world, camera, 0.0, drawn);
    EXPECT_EQ(Count(drawn, Shape::Box, {0.2f, 0.4f, 0.6f, 1.0f}), 2);
    EXPECT_EQ(Count(drawn, Shape::Box, stray->color), 1);
    for (const DrawInstance& d : drawn) {
        if (d.color == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) continue;
        EXPECT_FLOAT_EQ(d.tiling, 2.5f);
        EXPECT_FLOAT_EQ(d.emission, 0.3f);
    }
    materials.SetColor("Wall", {0.9f, 0.9f, 0.1f, 1.0f});
    feed.Build(world, camera, 0.0, drawn);
    EXPECT_EQ(Count(drawn, Shape::Box, {0.9f, 0.9f, 0.1f, 1.0f}), 2);
}

class SceneFeedGameplay : public GameplaySession {
  protected:
    std::vector<DrawInstance>& Build(double clock) {
        _feed.Build(GetWorld(), _camera, clock, _drawn);
        return _drawn;
    }
    SceneFeed _feed;
    Camera _camera;
    std::vector<DrawInstance> _drawn;
};

TEST_F(SceneFeedGameplay, BurningStationShowsFlamesInsteadOfItsFireBall) {
    SceneObject* pc = At("Cafe/PC1");
    ASSERT_NE(pc, nullptr);
    auto* slot = pc->GetComponentInChildren<PCSlot>(true);
    ASSERT_NE(slot, nullptr);
    const Color ball = slot->_fireVFX->GetComponent<Renderable>()->color;

    Build(0.0);
    EXPECT_EQ(_feed.LastStats().fires, 0);
    slot->SetPcOnFire();
    Build(0.5);
    EXPECT_EQ(_feed.LastStats().fires, 1);
    EXPECT_EQ(Count(_drawn, Shape::Sphere, ball), 0);
    // The flames rise from where the ball was.
    const glm::vec3 fire = slot->_fireVFX->Position();
    bool near = false;
    for (const DrawInstance& d : _drawn) {
        near = near || glm::distance(glm::vec3(d.model[3]), fire) < 1.5f;
    }
    EXPECT_TRUE(near);
}

TEST_F(SceneFeedGameplay, TaskBurstPlaysOnceEachTimeItIsShown) {
    VfxManager* effects = VfxManager::i.Get();
    ASSERT_NE(effects, nullptr);
    const Color sphere = effects->TaskComplete_VFX->GetComponent<Renderable>()->color;

    effects->ShowVfxTaskComplete(Vector3(2.0f, 1.0f, 5.0f));
    Build(10.0);
    EXPECT_EQ(_feed.LastStats().bursts, 1);
    EXPECT_EQ(Count(_drawn, Shape::Sphere, sphere), 0);  // the stand-in ball itself never shows
    Build(10.0 + kBurstSeconds + 0.1);
    EXPECT_EQ(_feed.LastStats().bursts, 0);  // over, though the game leaves its object shown

    effects->ShowVfxTaskComplete(Vector3(-3.0f, 1.0f, 8.0f));
    Build(11.5);
    EXPECT_EQ(_feed.LastStats().bursts, 1);
}

TEST_F(SceneFeedGameplay, EarningsFlyCoinsButSpendingDoesNot) {
    CashManager* ledger = CashManager::i.Get();
    ASSERT_NE(ledger, nullptr);
    Build(0.0);
    ledger->AddCash(-10, false);
    Build(0.1);
    EXPECT_EQ(_feed.LastStats().coinFlights, 0);
    ledger->AddCash(75, false);
    Build(0.2);
    EXPECT_EQ(_feed.LastStats().coinFlights, 1);
    // The coin animator's own coins are the game's stand-in for the same burst and stay hidden.
    SceneObject* burst = At("CoinBurst");
    ASSERT_NE(burst, nullptr);
    for (const DrawInstance& d : _drawn) {
        EXPECT_GT(glm::distance(glm::vec3(d.model[3]), burst->Position()), 1.2f) << "a coin of the animator";
    }
    Build(0.2 + CoinFlightSeconds(12) + 0.01);
    EXPECT_EQ(_feed.LastStats().coinFlights, 0);
    EXPECT_GT(_feed.CounterPulse(0.2 + CoinFlightSeconds(12) + 0.05), 0.5f);
}

TEST_F(SceneFeedGameplay, ABoughtPartGrowsInWhileOnePlacedAtTheStartIsThereAtOnce) {
    PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get();
    SceneObject* station = At("Cafe/PC1");
    ASSERT_TRUE(catalogue != nullptr && station != nullptr && station->ChildCount() > 0);
    SceneObject* spawnPoint = station->Child(0);
    // The widest a drawn copy of the table's top gets, against its full width.
    auto widest = [this](const Renderable& top) {
        const glm::vec4 colour(top.color.r, top.color.g, top.color.b, top.color.a);
        float width = 0.0f;
        for (const DrawInstance& d : _drawn) {
            if (d.shape == SceneFeed::ShapeOf(static_cast<int>(top.shape)) && d.color == colour &&
                glm::distance(glm::vec3(d.model[3]), top.GameObject().Position()) < 0.5f)
                width = std::max(width, glm::length(glm::vec3(d.model[0])));
        }
        return width / glm::length(glm::vec3(SceneFeed::ModelOf(top)[0]));
    };
    struct Case {
        const char* what;
        bool bought;  // else placed as a scene start places saved parts
    };
    for (const Case c : {Case{"saved", false}, Case{"bought", true}}) {
        catalogue->SpawnComponent(PcComponents::Table, 0, true, spawnPoint, !c.bought);
        const auto* table = spawnPoint->GetComponentInChildren<PC_Table>();
        ASSERT_NE(table, nullptr) << c.what;
        const auto* top = table->GetComponentInChildren<Renderable>();
        ASSERT_NE(top, nullptr) << c.what;
        Build(0.0);
        EXPECT_EQ(_feed.LastStats().appearing, c.bought ? 1 : 0) << c.what;
        EXPECT_LT(widest(*top), c.bought ? 0.1f : 1.01f) << c.what;
        EXPECT_GT(widest(*top), c.bought ? 0.0f : 0.99f) << c.what;
        for (int k = 0; k < 31; ++k) _session->Step();
        Build(1.0);
        EXPECT_EQ(_feed.LastStats().appearing, 0) << c.what;
        EXPECT_NEAR(widest(*top), 1.0f, 0.01f) << c.what << ": grown to its size";
        catalogue->SpawnComponent(PcComponents::Table, 0, false, spawnPoint, false);
    }
}

}  // namespace
}  // namespace lh
