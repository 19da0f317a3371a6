// Scene files into objects: transforms, components, references, prefabs, and errors that say where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/Counter.h"
#include "platform/scene/PlatformTypes.h"
#include "platform/scene/Renderable.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LineBetween.h"
#include "tests/platform/scene/SceneTestFiles.h"

namespace lh {

// A component with a field of each side: what a scene sets, and what it keeps for itself.
class Tally : public Component {
    LH_COMPONENT(Tally, Component)
  public:
    int step = 1;   // configuration
    int count = 0;  // run-time state
    static void Describe(TypeBuilder<Tally>& t) {
        t.Field("step", &Tally::step).State("count", &Tally::count);
    }
};
LH_DEFINE_COMPONENT(Tally)

namespace {

class SceneLoaderTest : public ::testing::Test {
  protected:
    SceneLoaderTest() {
        RegisterPlatformTypes(registry);
        registry.Add<Tally>();
        log.SetMuted(true);
    }
    SceneLoadResult Load(const std::string& text) { return loader.LoadText(world, text, "test.json"); }

    SceneTestFiles files;
    TypeRegistry registry;
    SceneLoader loader{registry, files.root};
    Log log;
    World world{log};
};

bool Near(const Vector3& a, const Vector3& b) {
    return glm::length(a - b) < 1e-4f;
}

}  // namespace

TEST_F(SceneLoaderTest, MakesObjectsWithTransformsComponentsAndForwardReferences) {
    const SceneLoadResult r = Load(R"({"name": "T", "objects": [
      {"name": "Wire", "components": [{"type": "LineBetween", "_start": "Room/Lamp", "_end": "Room/Lamp/Bulb",
                                        "width": 0.5}]},
      {"name": "Room", "tag": "Cafe", "position": [1, 0, 0], "scale": [2, 2, 2], "children": [
        {"name": "Lamp", "position": [0, 1, 0], "rotation": [0, 90, 0], "active": false, "components": [
          {"type": "Renderable", "shape": "Sphere", "size": [0.5, 0.5, 0.5], "color": "#ff0000"},
          {"type": "Counter", "enabled": false, "step": 3}
        ], "children": [{"name": "Bulb"}]}
      ]}
    ]})");
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    ASSERT_EQ(r.roots.size(), 2u);
    SceneObject* lamp = world.FindPath("Room/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(world.FindPath("Room")->CompareTag("Cafe"));
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_TRUE(Near(lamp->Position(), {1, 2, 0}));
    EXPECT_TRUE(Near(lamp->EulerAngles(), {0, 90, 0}));
    auto* shape = lamp->GetComponent<Renderable>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shape, RenderShape::Sphere);
    EXPECT_EQ(shape->color, (Color{1, 0, 0, 1}));
    auto* counter = lamp->GetComponent<Counter>();
    EXPECT_FALSE(counter->IsEnabled());
    EXPECT_EQ(counter->step, 3);
    auto* wire = world.FindPath("Wire")->GetComponent<LineBetween>();
    EXPECT_EQ(wire->_start.Get(), lamp);
    EXPECT_EQ(wire->_end.Get(), world.FindPath("Room/Lamp/Bulb"));
    EXPECT_FLOAT_EQ(wire->width, 0.5f);
}

TEST_F(SceneLoaderTest, ComponentReferencesFindTheTypeOnTheObjectOrBelowIt) {
    const SceneLoadResult r = Load(R"({"objects": [
      {"name": "Panel", "children": [{"name": "Inner", "components": [{"type": "Counter"}]}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "Panel:Counter", "method": "Add", "arg": 4},
        {"target": ":Counter", "method": "Increment"}
      ]}]}
    ]})");
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    EXPECT_TRUE(world.FindPath("Go")->GetComponent<Button>()->Press());
    EXPECT_EQ(world.FindPath("Panel/Inner")->GetComponent<Counter>()->value, 5);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndKeepTheirReferencesInside) {
    files.Prefab("lamp", R"({"name": "Lamp", "components": [{"type": "Counter", "step": 1}], "children": [
      {"name": "Bulb", "components": [{"type": "Renderable", "color": "#ffffff"}]},
      {"name": "Switch", "components": [{"type": "Button", "onClick": [{"target": ".:Counter", "method": "Increment"}]}]}
    ]})");
    files.Prefab("props/pair", R"({"name": "Pair", "children": [{"prefab": "lamp", "name": "Inner"}]})");
    const SceneLoadResult r = Load(R"({"objects": [{"name": "Cafe", "children": [
      {"prefab": "lamp", "name": "A", "position": [1, 0, 0]},
      {"prefab": "lamp", "name": "B", "active": false, "components": [{"type": "Counter", "step": 5}],
       "set": {"Bulb:Renderable.color": "#000000", "Switch:Button.interactable": false},
       "children": [{"name": "Extra"}]},
      {"prefab": "props/pair", "name": "P"}
    ]}]})");
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    SceneObject* a = world.FindPath("Cafe/A");
    SceneObject* b = world.FindPath("Cafe/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(Near(a->LocalPosition(), {1, 0, 0}));
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Components().size(), 1u) << "the instance's Counter entry sets the prefab's, adds none";
    EXPECT_EQ(b->GetComponent<Counter>()->step, 5);
    EXPECT_EQ(world.FindPath("Cafe/B/Bulb")->GetComponent<Renderable>()->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(world.FindPath("Cafe/A/Bulb")->GetComponent<Renderable>()->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(world.FindPath("Cafe/B/Switch")->GetComponent<Button>()->interactable);
    EXPECT_NE(world.FindPath("Cafe/B/Extra"), nullptr);
    EXPECT_NE(world.FindPath("Cafe/P/Inner/Bulb"), nullptr);

    // Each switch reaches its own lamp's counter.
    EXPECT_TRUE(world.FindPath("Cafe/A/Switch")->GetComponent<Button>()->Press());
    EXPECT_EQ(a->GetComponent<Counter>()->value, 1);
    EXPECT_EQ(b->GetComponent<Counter>()->value, 0);
    EXPECT_TRUE(world.FindPath("Cafe/P/Inner/Switch")->GetComponent<Button>()->Press());
    EXPECT_EQ(world.FindPath("Cafe/P/Inner")->GetComponent<Counter>()->value, 1);
    EXPECT_EQ(a->GetComponent<Counter>()->value, 1);
}

TEST_F(SceneLoaderTest, PrefabMadeAtRunTimeGoesUnderItsParentAndWakes) {
    files.Prefab("lamp", R"({"name": "Lamp", "components": [{"type": "Counter"}]})");
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Spawn"}]})").Ok());
    SceneObject* parent = world.FindPath("Spawn");
    const SceneLoadResult r = loader.InstantiatePrefab(world, "lamp", parent);
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    ASSERT_EQ(r.roots.size(), 1u);
    EXPECT_EQ(r.roots[0]->Parent(), parent);
    EXPECT_TRUE(r.roots[0]->GetComponent<Counter>()->IsActiveAndEnabled());
    EXPECT_FALSE(loader.InstantiatePrefab(world, "missing", parent).Ok());
    EXPECT_EQ(parent->ChildCount(), 1);
}

// Reading and building the tree recurse per level, so a hostile file nested 20,000 deep once overflowed the
// stack; the nesting limit also counts levels inside the prefabs a scene uses.
TEST_F(SceneLoaderTest, NestingTooDeepIsAnErrorNamingTheFile) {
    const auto nested = [](int depth, const std::string& innermost) {
        std::string text;
        for (int k = 0; k < depth; ++k) text += R"({"name": "N", "children": [)";
        text += innermost;
        for (int k = 0; k < depth; ++k) text += "]}";
        return text;
    };
    const SceneLoadResult deep = Load(R"({"objects": [)" + nested(20'000, "") + "]}");
    ASSERT_FALSE(deep.Ok());
    EXPECT_EQ(deep.error->file, "test.json");
    EXPECT_NE(deep.error->message.find("deeper than 256"), std::string::npos) << deep.error->Text();

    files.Prefab("p", nested(200, R"({"name": "Leaf"})"));
    const SceneLoadResult throughPrefab = Load(R"({"objects": [)" + nested(100, R"({"prefab": "p"})") + "]}");
    ASSERT_FALSE(throughPrefab.Ok());
    EXPECT_NE(throughPrefab.error->file.find("prefabs/p.json"), std::string::npos)
        << throughPrefab.error->Text();
    EXPECT_TRUE(world.Roots().empty());

    // The limit itself still loads.
    EXPECT_TRUE(Load(R"({"objects": [)" + nested(255, R"({"name": "Leaf"})") + "]}").Ok());
}

// One bad input per row: the error must name the file, the object path and the field, and the load must
// leave nothing behind.
struct BadScene {
    const char* label;
    const char* scene;
    const char* prefab;   // content/prefabs/p.json, or null
    const char* file;     // a part of the file named
    const char* object;   // the object path named
    const char* field;    // the field named
    const char* message;  // a part of the message
};

class SceneLoaderErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoaderErrorTest, NamesFileObjectAndFieldAndLeavesNothing) {
    const BadScene& c = GetParam();
    if (c.prefab != nullptr) files.Prefab("p", c.prefab);
    // Something already in the world stays untouched by a failed load.
    SceneObject* before = world.CreateObject("Before");
    const SceneLoadResult r = Load(c.scene);
    ASSERT_FALSE(r.Ok());
    const SceneLoadError& e = *r.error;
    EXPECT_NE(e.file.find(c.file), std::string::npos) << e.Text();
    EXPECT_EQ(e.objectPath, c.object) << e.Text();
    EXPECT_EQ(e.field, c.field) << e.Text();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Text();
    const std::vector<SceneObject*> roots = world.Roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrorTest,
    ::testing::Values(
        BadScene{"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", nullptr, "test.json", "", "",
                 "line 2"},
        BadScene{
            "UnknownType",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Bogus"}]}]}]})",
            nullptr, "test.json", "A/B", "Bogus", "unknown component type 'Bogus'"},
        BadScene{"UnknownField",
                 R"({"objects": [{"name": "A", "components": [{"type": "Renderable", "sise": [1, 1, 1]}]}]})",
                 nullptr, "test.json", "A", "Renderable.sise", "no field 'sise'"},
        BadScene{"WrongFieldType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Renderable", "size": "big"}]}]})",
                 nullptr, "test.json", "A", "Renderable.size", "expected [x, y, z]"},
        BadScene{"UnknownShapeName",
                 R"({"objects": [{"name": "A", "components": [{"type": "Renderable", "shape": "Cube"}]}]})",
                 nullptr, "test.json", "A", "Renderable.shape", "unknown shape 'Cube'"},
        BadScene{
            "DanglingObjectReference",
            R"({"objects": [{"name": "A", "components": [{"type": "LineBetween", "_start": "Nowhere/X"}]}]})",
            nullptr, "test.json", "A", "LineBetween._start", "no object at 'Nowhere/X'"},
        BadScene{"ReferenceToMissingComponent", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
                    {"type": "Button", "onClick": [{"target": "A:Counter", "method": "Increment"}]}]}]})",
                 nullptr, "test.json", "B", "Button.onClick", "no Counter on 'A'"},
        BadScene{"BindingToUnknownMethod", R"({"objects": [{"name": "A", "components": [{"type": "Counter"},
                    {"type": "Button", "onClick": [{"target": "A:Counter", "method": "Explode"}]}]}]})",
                 nullptr, "test.json", "A", "Button.onClick", "no method Explode on Counter"},
        BadScene{"UnknownObjectKey", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", nullptr,
                 "test.json", "A", "positon", "unknown key 'positon'"},
        BadScene{"BadPosition", R"({"objects": [{"name": "A", "position": [0, 0]}]})", nullptr, "test.json",
                 "A", "position", "expected [x, y, z]"},
        BadScene{"NameWithSlash", R"({"objects": [{"name": "R", "children": [{"name": "a/b"}]}]})", nullptr,
                 "test.json", "R", "name", "can't hold '/'"},
        BadScene{"UnknownPrefab", R"({"objects": [{"prefab": "nope"}]})", nullptr, "test.json", "", "prefab",
                 "no prefab 'nope'"},
        BadScene{
            "OverrideOfMissingChild",
            R"({"objects": [{"prefab": "p", "name": "I", "set": {"Missing:Renderable.color": "#000000"}}]})",
            R"({"name": "P", "components": [{"type": "Renderable"}]})", "test.json", "I",
            "set.Missing:Renderable.color", "no object 'Missing'"},
        BadScene{"OverrideOfUnknownField",
                 R"({"objects": [{"prefab": "p", "name": "I", "set": {":Renderable.hue": 1}}]})",
                 R"({"name": "P", "components": [{"type": "Renderable"}]})", "test.json", "I",
                 "set.:Renderable.hue", "no field 'hue'"},
        BadScene{
            "OverrideWithWrongType",
            R"({"objects": [{"prefab": "p", "name": "I", "components": [{"type": "Renderable", "size": 3}]}]})",
            R"({"name": "P", "components": [{"type": "Renderable"}]})", "test.json", "I", "Renderable.size",
            "expected [x, y, z]"},
        BadScene{
            "ErrorInsidePrefabFile",
            R"({"objects": [{"name": "Cafe", "children": [{"prefab": "p", "name": "PC1"}]}]})",
            R"({"name": "P", "children": [{"name": "Slot", "components": [{"type": "Counter", "value": "x"}]}]})",
            "prefabs/p.json", "Cafe/PC1/Slot", "Counter.value", "expected a whole number"},
        BadScene{"PrefabContainingItself", R"({"objects": [{"prefab": "p"}]})",
                 R"({"name": "P", "children": [{"prefab": "p"}]})", "prefabs/p.json", "P", "prefab",
                 "contains itself"},
        BadScene{"StateField",
                 R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
                    {"type": "Tally", "step": 2, "count": 5}]}]}]})",
                 nullptr, "test.json", "A/B", "Tally.count", "run-time state"},
        BadScene{"OverrideOfStateField",
                 R"({"objects": [{"prefab": "p", "name": "I", "set": {"Slot:Tally.count": 5}}]})",
                 R"({"name": "P", "children": [{"name": "Slot", "components": [{"type": "Tally"}]}]})",
                 "test.json", "I/Slot", "set.Slot:Tally.count", "a scene file can't set it"},
        BadScene{"MalformedPrefab", R"({"objects": [{"prefab": "p"}]})", "{\"name\": ", "prefabs/p.json", "",
                 "", "not valid JSON"}),
    [](const ::testing::TestParamInfo<BadScene>& row) { return std::string(row.param.label); });

}  // namespace lh
