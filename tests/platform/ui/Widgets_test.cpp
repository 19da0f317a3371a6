// Interface widgets: when presses and changes count, what bound calls receive and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LineBetween.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPanel.h"

namespace lh {

namespace {
// Stands in for game code that widgets call through scene bindings; notes every call it gets.
class Journal : public Component {
    LH_COMPONENT(Journal, Component)
  public:
    std::vector<std::string> calls;
    static void Describe(TypeBuilder<Journal>& t) {
        t.Method("Note", &Journal::Note).Method("Ping", &Journal::Ping);
    }
    void Note(std::string what) { calls.push_back("Note " + what); }
    void Ping() { calls.push_back("Ping"); }
};
LH_DEFINE_COMPONENT(Journal)
}  // namespace

class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetMuted(true);
        journal = world.CreateObject("Game")->AddComponent<Journal>();
        panel = world.CreateObject("Panel");
        panel->AddComponent<UIPanel>();
    }
    template <class T>
    T* Widget(const char* name) {
        return world.CreateObject(name, panel)->AddComponent<T>();
    }
    Binding Bind(const char* method, Value argument = Value()) {
        Binding b;
        b.target = journal;
        b.method = method;
        b.argument = std::move(argument);
        return b;
    }
    const std::vector<std::string>& Calls() const { return journal->calls; }
    Log log;
    World world{log};
    Journal* journal = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(WidgetsTest, ButtonRunsListenersThenBindingsInOrderWithTheirArguments) {
    auto* button = Widget<Button>("Buy");
    button->AddListener([&] { journal->calls.push_back("listener 1"); });
    button->AddListener([&] { journal->calls.push_back("listener 2"); });
    button->onClick = {Bind("Note", Value(3)), Bind("Ping"), Bind("Note", Value(std::string("pc")))};
    EXPECT_TRUE(button->Press());
    const std::vector<std::string> expected = {"listener 1", "listener 2", "Note 3", "Ping", "Note pc"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(log.ErrorCount(), 0);

    journal->calls.clear();
    button->RemoveAllListeners();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Note 3", "Ping", "Note pc"}));
}

TEST_F(WidgetsTest, ButtonThatIsHiddenSwitchedOffOrNotInteractableDoesNothing) {
    auto* button = Widget<Button>("Buy");
    int presses = 0;
    button->AddListener([&] { ++presses; });
    button->onClick = {Bind("Ping")};
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"panel hidden", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
        {"own object hidden", [&] { button->GameObject().SetActive(false); },
         [&] { button->GameObject().SetActive(true); }},
        {"component off", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_FALSE(button->Press());
        EXPECT_EQ(presses, 0);
        EXPECT_TRUE(Calls().empty());
        c.undo();
    }
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetsTest, BoundCallWhoseTargetIsGoneIsAnErrorLineAndTheRestStillRun) {
    auto* button = Widget<Button>("Buy");
    SceneObject* doomed = world.CreateObject("Doomed");
    Binding gone;
    gone.target = doomed->AddComponent<Journal>();
    gone.method = "Ping";
    button->onClick = {gone, Bind("Ping")};
    world.Destroy(doomed);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(log.CapturedContains("its target is gone"));
}

TEST_F(WidgetsTest, ToggleFiresOnlyOnChangeAndPassesTheNewState) {
    auto* toggle = Widget<Toggle>("Music");
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });
    toggle->onValueChanged = {Bind("Note"), Bind("Note", Value(std::string("fixed")))};
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(toggle->Press());
    EXPECT_TRUE(toggle->isOn);
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Press());
    toggle->SetIsOn(false);  // the game may still set it
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    const std::vector<std::string> expected = {"Note true",  "Note fixed", "Note true",
                                               "Note fixed", "Note false", "Note fixed"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFiresOnlyOnChange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2.0f, 1.0f},      {0, 1, false, -3.0f, 0.0f},
        {0, 10, true, 3.4f, 3.0f},   {0, 10, true, 3.6f, 4.0f},      {0, 10, true, 42.0f, 10.0f},
        {1, 5, true, -7.0f, 1.0f},   {0.5f, 2.5f, true, 2.4f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << " whole=" << c.whole << " set " << c.set);
        auto* slider = Widget<Slider>("Volume");
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValueWithoutNotify(c.min);
        std::vector<float> heard;
        slider->AddListener([&](float v) { heard.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.expected);
        slider->SetValue(c.set);
        EXPECT_EQ(heard.size(), c.expected == c.min ? 0U : 1U);
    }
}

TEST_F(WidgetsTest, SliderPassesItsValueToBindingsAndIgnoresDragsWhenNotInteractable) {
    auto* slider = Widget<Slider>("Volume");
    slider->maxValue = 10;
    slider->onValueChanged = {Bind("Note")};
    EXPECT_TRUE(slider->Slide(7.5f));
    slider->interactable = false;
    EXPECT_FALSE(slider->Slide(2.0f));
    EXPECT_EQ(slider->value, 7.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Note 7.5"}));
}

TEST_F(WidgetsTest, SceneValuesOutOfRangeAreFittedWhenTheWidgetWakes) {
    world.BeginLoadBatch();
    auto* slider = Widget<Slider>("Volume");
    slider->minValue = 5;
    slider->maxValue = 1;
    slider->value = 9;
    auto* bar = Widget<Image>("Bar");
    bar->fillAmount = 1.5f;
    world.EndLoadBatch();
    EXPECT_EQ(slider->minValue, 1.0f);
    EXPECT_EQ(slider->value, 5.0f);
    EXPECT_TRUE(log.CapturedContains("Slider on Panel/Volume: minValue 5 is above maxValue 1"));
    EXPECT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(WidgetsTest, InputFieldCutsToItsCharacterLimitAndReportsEdits) {
    auto* field = Widget<InputField>("Name");
    field->characterLimit = 4;
    field->onValueChanged = {Bind("Note")};
    field->onEndEdit = {Bind("Ping"), Bind("Note")};
    field->SetText("Lanhouse");
    EXPECT_EQ(field->text, "Lanh");
    field->SetText("Lanhxyz");  // cut to the same text: no change
    field->SetText("Café!");    // characters, not bytes
    EXPECT_EQ(field->text, "Café");
    field->interactable = false;
    EXPECT_FALSE(field->Type("Nope"));
    field->Submit();
    const std::vector<std::string> expected = {"Note Lanh", "Note Café", "Ping", "Note Café"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(WidgetsTest, PanelShowsAndHidesByItsObject) {
    auto* p = panel->GetComponent<UIPanel>();
    auto* button = Widget<Button>("Close");
    button->onClick = {Bind("Ping")};
    p->Hide();
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(button->Press());
    p->Show();
    EXPECT_TRUE(button->Press());
}

TEST_F(WidgetsTest, PointerEventsStoreTheDragPointAndSkipHiddenObjects) {
    auto* wire = Widget<PointerEvents>("WireEnd");
    std::vector<PointerEventKind> kinds;
    wire->AddListener([&](PointerEventKind k, const Vector2&) { kinds.push_back(k); });
    wire->onDrag = {Bind("Note")};
    wire->onEndDrag = {Bind("Ping")};
    wire->onPointerDown = {Bind("Ping")};
    EXPECT_TRUE(wire->PointerDown());
    EXPECT_TRUE(wire->Drag({120, 45}));
    EXPECT_TRUE(wire->IsDragging());
    EXPECT_EQ(wire->lastPointer, Vector2(120, 45));
    EXPECT_TRUE(wire->EndDrag());
    EXPECT_FALSE(wire->IsDragging());
    panel->SetActive(false);
    EXPECT_FALSE(wire->Drag({1, 1}));
    EXPECT_FALSE(wire->PointerUp());
    EXPECT_EQ(wire->lastPointer, Vector2(120, 45));
    const std::vector<PointerEventKind> expectedKinds = {PointerEventKind::Down, PointerEventKind::Drag,
                                                         PointerEventKind::EndDrag};
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping", "Note (120, 45, 0)", "Ping"}));
}

TEST_F(WidgetsTest, ScriptsReachWidgetsThroughTheirListedMethods) {
    auto* drag = Widget<PointerEvents>("WireEnd");
    auto* slider = Widget<Slider>("Volume");
    Value result;
    std::string error;
    const Value xy[] = {Value(3.0f), Value(4)};
    EXPECT_TRUE(drag->CallMethod("Drag", xy, result, error)) << error;
    EXPECT_EQ(drag->lastPointer, Vector2(3, 4));
    const Value half[] = {Value(0.5f)};
    EXPECT_TRUE(slider->CallMethod("SetValue", half, result, error)) << error;
    EXPECT_TRUE(slider->CallMethod("NormalizedValue", {}, result, error)) << error;
    EXPECT_EQ(ToText(result), "0.5");
}

TEST(LineBetweenTest, EndsFollowTheirObjectsAndFallBackToFixedPoints) {
    Log log;
    World world{log};
    auto* line = world.CreateObject("Wire")->AddComponent<LineBetween>();
    SceneObject* socket = world.CreateObject("Socket");
    socket->SetPosition({1, 2, 3});
    line->startPoint = {9, 9, 9};
    line->endPoint = {5, 0, 0};
    line->SetEnds(socket, nullptr);
    EXPECT_EQ(line->StartPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(line->EndPosition(), Vector3(5, 0, 0));
    world.Destroy(socket);
    EXPECT_EQ(line->StartPosition(), Vector3(9, 9, 9));
    line->SetEnds(world.CreateObject("Other"), nullptr);
    line->SetPoints({0, 1, 0}, {0, 2, 0});
    EXPECT_EQ(line->StartPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(line->EndPosition(), Vector3(0, 2, 0));
}

TEST(PointerStateTest, PressAndReleaseShowForOneFrame) {
    Log log;
    World world{log};
    auto& pointer = world.AddService<PointerState>();
    pointer.SetPrimaryDown(true);
    pointer.SetPosition({10, 20});
    EXPECT_TRUE(pointer.PrimaryPressedThisFrame());
    world.Step(0.1);
    pointer.SetPrimaryDown(true);  // still held: no new press
    EXPECT_FALSE(pointer.PrimaryPressedThisFrame());
    EXPECT_TRUE(pointer.IsPrimaryDown());
    pointer.SetPrimaryDown(false);
    EXPECT_TRUE(pointer.PrimaryReleasedThisFrame());
    world.Step(0.1);
    EXPECT_FALSE(pointer.PrimaryReleasedThisFrame());
    // A click quicker than a frame still shows both edges.
    pointer.SetPrimaryDown(true);
    pointer.SetPrimaryDown(false);
    EXPECT_TRUE(pointer.PrimaryPressedThisFrame());
    EXPECT_TRUE(pointer.PrimaryReleasedThisFrame());
    EXPECT_EQ(pointer.Position(), Vector2(10, 20));
}

}  // namespace lh
