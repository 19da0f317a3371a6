// Lifecycle order, deferred changes, checked references and copies of objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

// Records every hook it sees into a shared journal.
class Recorder : public Component {
    LH_COMPONENT(Recorder, Component)
  public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    Ref<SceneObject> _target;
    Ref<Recorder> _peer;
    std::function<void(Recorder&)> onUpdate;

    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label)
            .Field("_target", &Recorder::_target)
            .Field("_peer", &Recorder::_peer);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (journal != nullptr) journal->push_back(label + "." + hook);
    }
};
LH_DEFINE_COMPONENT(Recorder)

// Its Update comes from Recorder.
class HeirRecorder : public Recorder {
    LH_COMPONENT(HeirRecorder, Recorder)
};
LH_DEFINE_COMPONENT(HeirRecorder)

// Has no Update of its own, only the other hooks.
class Quiet : public Component {
    LH_COMPONENT(Quiet, Component)
  public:
    void Start() override { Recorder::journal->push_back("q.Start"); }
    void OnApplicationFocus(bool hasFocus) override {
        Recorder::journal->push_back(hasFocus ? "q.Focus" : "q.Blur");
    }
};
LH_DEFINE_COMPONENT(Quiet)

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { Recorder::journal = &journal; }
    void TearDown() override { Recorder::journal = nullptr; }
    Recorder* Make(const std::string& name, const std::string& label, SceneObject* parent = nullptr) {
        // A batch, so the label is in place before Awake.
        world.BeginLoadBatch();
        SceneObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        world.EndLoadBatch();
        return r;
    }
    Log log;
    World world{log};
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, LoadedBatchRunsAllAwakesThenEnablesThenStartsBeforeFirstUpdate) {
    world.BeginLoadBatch();
    SceneObject* a = world.CreateObject("A");
    a->AddComponent<Recorder>()->label = "a";
    SceneObject* b = world.CreateObject("B", a);
    b->AddComponent<Recorder>()->label = "b";
    world.EndLoadBatch();
    world.Step(1.0 / 60);
    const std::vector<std::string> expected = {"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable",
                                               "a.Start", "b.Start", "a.Update",   "b.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndSleepsWhenDeactivated) {
    world.BeginLoadBatch();
    SceneObject* parent = world.CreateObject("P");
    parent->SetActive(false);
    SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<Recorder>()->label = "c";
    world.EndLoadBatch();
    world.Step(0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    world.Step(0.1);
    parent->SetActive(false);
    const std::vector<std::string> expected = {"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
    Recorder* a = Make("A", "a");
    world.Step(0.1);
    journal.clear();
    a->onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        Make("B", "b");
    };
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Awake", "b.OnEnable"}));
    journal.clear();
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, EveryClassWithAnUpdateIsSteppedInCreationOrderAndTheRestStillHearTheirHooks) {
    Make("A", "a");
    world.CreateObject("Q")->AddComponent<Quiet>();
    world.BeginLoadBatch();
    auto* h = world.CreateObject("H")->AddComponent<HeirRecorder>();
    h->label = "h";
    world.EndLoadBatch();
    Recorder* b = Make("B", "b");
    Make("C", "c");
    journal.clear();
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "q.Start", "h.Start", "b.Start", "c.Start",
                                                 "a.Update", "h.Update", "b.Update", "c.Update"}));
    journal.clear();
    // Gone from the middle of the list, and one more at its end.
    world.Destroy(&b->GameObject());
    world.Step(0.1);
    Make("D", "d");
    journal.clear();
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.Start", "a.Update", "h.Update", "c.Update", "d.Update"}));
    journal.clear();
    world.SendApplicationFocus(false);
    EXPECT_EQ(journal, std::vector<std::string>{"q.Blur"});
}

TEST_F(LifecycleTest, DestroyReadsAbsentAtOnceAndTearsDownAtFrameEnd) {
    Recorder* a = Make("A", "a");
    Recorder* b = Make("B", "b", &a->GameObject());
    Ref<Recorder> refA(a);
    Ref<SceneObject> refB(&b->GameObject());
    world.Step(0.1);
    journal.clear();
    a->onUpdate = [this](Recorder& self) { world.Destroy(&self.GameObject()); };
    world.Step(0.1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.OnDestroy"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.OnDestroy"), journal.end());
    EXPECT_EQ(world.ObjectCount(), 0U);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, FindByTypeAndTagSkipInactiveUnlessAsked) {
    Recorder* a = Make("A", "a");
    a->GameObject().SetTag("Player");
    a->GameObject().SetActive(false);
    Recorder* b = Make("B", "b");
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), b);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), a);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    a->GameObject().SetActive(true);
    EXPECT_EQ(world.FindWithTag("Player"), &a->GameObject());
    EXPECT_EQ(world.FindObjectOfType(Component::StaticType()), a);
    EXPECT_EQ(world.CountLive(Recorder::StaticType()), 2);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    Recorder* outside = Make("Outside", "o");
    Recorder* root = Make("Template", "t");
    Recorder* child = Make("Child", "t-child", &root->GameObject());
    root->_target = &child->GameObject();
    root->_peer = outside;
    child->_peer = root;
    root->GameObject().SetLocalPosition({1, 2, 3});
    SceneObject* holder = world.CreateObject("Holder");
    holder->SetLocalPosition({10, 0, 0});

    SceneObject* copy = world.Instantiate(root->GameObject(), holder);
    auto* copyRoot = copy->GetComponent<Recorder>();
    auto* copyChild = copy->Find("Child")->GetComponent<Recorder>();
    EXPECT_EQ(copyRoot->label, "t");
    EXPECT_EQ(copyRoot->_target.Get(), &copyChild->GameObject());
    EXPECT_EQ(copyRoot->_peer.Get(), outside);
    EXPECT_EQ(copyChild->_peer.Get(), copyRoot);
    EXPECT_EQ(copy->Position(), Vector3(11, 2, 3));
    EXPECT_EQ(copy->Path(), "Holder/Template");
}

TEST_F(LifecycleTest, WorldPoseSurvivesReparenting) {
    SceneObject* a = world.CreateObject("A");
    a->SetLocalPosition({5, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    SceneObject* b = world.CreateObject("B");
    b->SetPosition({5, 0, 1});
    b->SetParent(a);
    EXPECT_NEAR(glm::distance(b->Position(), Vector3(5, 0, 1)), 0.0f, 1e-5f);
    b->LookAt({5, 0, 10});
    EXPECT_NEAR(glm::distance(b->Forward(), Vector3(0, 0, 1)), 0.0f, 1e-5f);
}

}  // namespace lh
