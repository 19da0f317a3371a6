// Free-layout panels: where elements land on screens of any size, the scene camera's conversions, and
// the pointer acting like a finger on them (touches, drags that find what lies beneath, covers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRect.h"

namespace lh {
namespace {

constexpr double kFrame = 1.0 / 60;

class FreeLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetMuted(true);
        pointer = &world.AddService<PointerState>();
        world.AddService<PointerDispatcher>();
        world.BeginLoadBatch();
        SceneObject* root = world.CreateObject("Board");
        panel = root->AddComponent<UIPanel>();
        panel->freeLayout = true;
        world.EndLoadBatch();
    }
    // An element with a rect and an image that catches the pointer, noting its events.
    SceneObject* Element(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent != nullptr ? parent : &panel->GameObject());
        auto* rect = o->AddComponent<UIRect>();
        rect->x = x;
        rect->y = y;
        o->AddComponent<Image>();
        auto* events = o->AddComponent<PointerEvents>();
        events->AddListener([this, name](PointerEventKind kind, const Vector2&) {
            static const char* kNames[] = {"drag", "end", "enter", "exit", "down", "up"};
            const std::string entry = name + " " + kNames[static_cast<int>(kind)];
            if (seen.empty() || seen.back() != entry) seen.push_back(entry);
        });
        return o;
    }
    void Finger(bool down, Vector2 at) {
        pointer->SetPosition(at);
        pointer->SetPrimaryDown(down);
        world.Step(kFrame);
    }

    Log log;
    World world{log};
    PointerState* pointer = nullptr;
    UIPanel* panel = nullptr;
    std::vector<std::string> seen;
};

TEST_F(FreeLayoutTest, TheCanvasScalesToFitAndCentresOnScreensOfAnyShape) {
    SceneObject* e = Element("Dot", 640, 360);
    SceneObject* child = Element("Child", 100, -50, e);
    auto* rect = e->GetComponent<UIRect>();
    struct Case {
        Vector2 viewport;
        Vector2 centre;
        Vector2 childCentre;
        float size;
    };
    const Case cases[] = {
        {{1280, 720}, {640, 360}, {740, 310}, 100},
        {{640, 360}, {320, 180}, {370, 155}, 50},
        {{1280, 1000}, {640, 500}, {740, 450}, 100},   // taller: bands above and below
        {{2000, 720}, {1000, 360}, {1100, 310}, 100},  // wider: bands left and right
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect->ScreenCentre(c.viewport), c.centre);
        EXPECT_EQ(child->GetComponent<UIRect>()->ScreenCentre(c.viewport), c.childCentre);
        EXPECT_FLOAT_EQ(rect->ScreenSize(c.viewport).x, c.size);
    }
}

TEST_F(FreeLayoutTest, SceneCameraScreenAndWorldPointsRoundTrip) {
    SceneObject* eye = world.CreateObject("Eye");
    eye->SetPosition({2, 3, -4});
    eye->SetLocalEulerAngles({10, 30, 0});
    auto* camera = eye->AddComponent<SceneCamera>();
    const Vector2 viewport(1280, 720);
    // The middle of the screen lies straight ahead.
    const Vector3 ahead = camera->ScreenToWorldPoint({640, 360, 5}, viewport);
    EXPECT_NEAR(glm::distance(ahead, eye->Position() + eye->Forward() * 5.0f), 0.0f, 1e-4f);
    for (const Vector3 p : {Vector3(100, 80, 2), Vector3(1200, 700, 9), Vector3(640, 0, 1)}) {
        const Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(p, viewport), viewport);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
    // Right on the screen is the camera's right; up is its up.
    const Vector3 right = camera->WorldToScreenPoint(ahead + eye->Rotation() * Vector3(1, 0, 0), viewport);
    const Vector3 up = camera->WorldToScreenPoint(ahead + eye->Rotation() * Vector3(0, 1, 0), viewport);
    EXPECT_GT(right.x, 640);
    EXPECT_LT(up.y, 360);
    EXPECT_LE(camera->WorldToScreenPoint(eye->Position() - eye->Forward(), viewport).z, 0.0f);
}

TEST_F(FreeLayoutTest, ADraggedElementThatLetsThePointerThroughEntersWhatLiesBeneath) {
    SceneObject* socket = Element("Socket", 300, 300);
    SceneObject* plug = Element("Plug", 100, 100);
    // The plug follows the finger and stops catching the pointer while dragged.
    plug->GetComponent<PointerEvents>()->AddListener([plug](PointerEventKind kind, const Vector2& at) {
        if (kind == PointerEventKind::Drag) {
            plug->GetComponent<UIRect>()->x = at.x;
            plug->GetComponent<UIRect>()->y = at.y;
            plug->GetComponent<Image>()->raycastTarget = false;
        }
    });
    Finger(false, {300, 300});
    EXPECT_TRUE(seen.empty()) << "no touch, no enter";
    Finger(true, {100, 100});
    Finger(true, {200, 200});
    Finger(true, {300, 300});
    Finger(false, {300, 300});
    const std::vector<std::string> expected = {"Plug enter", "Plug down", "Plug drag",
                                               "Plug exit",  "Plug drag", "Socket enter",
                                               "Plug up",    "Plug end",  "Socket exit"};
    EXPECT_EQ(seen, expected);
    (void)socket;
}

TEST_F(FreeLayoutTest, ButtonsClickOnReleaseOverThemAndACoverTakesEveryPress) {
    SceneObject* o = Element("Key", 500, 500);
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Finger(true, {500, 500});
    Finger(false, {500, 500});
    EXPECT_EQ(clicks, 1);
    Finger(true, {500, 500});
    Finger(false, {900, 100});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    // A cover drawn over the key (later in the panel) swallows the press.
    SceneObject* cover = world.CreateObject("Cover", &panel->GameObject());
    auto* rect = cover->AddComponent<UIRect>();
    rect->x = 640;
    rect->y = 360;
    rect->width = 1280;
    rect->height = 720;
    cover->AddComponent<Image>();
    Finger(true, {500, 500});
    Finger(false, {500, 500});
    EXPECT_EQ(clicks, 1);
    cover->SetActive(false);
    Finger(true, {500, 500});
    Finger(false, {500, 500});
    EXPECT_EQ(clicks, 2);
    // A quick click between two frames still lands.
    pointer->SetPosition({500, 500});
    pointer->SetPrimaryDown(true);
    pointer->SetPrimaryDown(false);
    world.Step(kFrame);
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace lh
