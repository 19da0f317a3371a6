// Trigger enter/stay/exit across frames, silent leaving, and which pairs are watched at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerRelay.h"

namespace lh {

// Writes "self kind other" for every trigger event its object hears.
class TriggerLog : public Component {
    LH_COMPONENT(TriggerLog, Component)
  public:
    static inline std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    void Note(const char* kind, Collider& other) {
        if (journal != nullptr)
            journal->push_back(GameObject().Name() + " " + kind + " " + other.GameObject().Name());
    }
};
LH_DEFINE_COMPONENT(TriggerLog)

// Hears a trigger's enter and exit only, as most zones do.
class EdgeLog : public Component {
    LH_COMPONENT(EdgeLog, Component)
  public:
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    void Note(const char* kind, Collider& other) {
        if (TriggerLog::journal != nullptr)
            TriggerLog::journal->push_back(GameObject().Name() + " " + kind + " " +
                                           other.GameObject().Name());
    }
};
LH_DEFINE_COMPONENT(EdgeLog)

// Says its hooks act only on the player, but writes down whatever it is told: told about anything else,
// the trigger pass watched a pair nobody hears.
class PlayerLog : public EdgeLog {
    LH_COMPONENT(PlayerLog, EdgeLog)
  public:
    static void Describe(TypeBuilder<PlayerLog>& t) { t.HearsTriggersFrom({"Player"}); }
};
LH_DEFINE_COMPONENT(PlayerLog)

// Adds no hooks: hears what its base hears.
class QuietPlayerLog : public PlayerLog {
    LH_COMPONENT(QuietPlayerLog, PlayerLog)
};
LH_DEFINE_COMPONENT(QuietPlayerLog)

// Has hooks of its own and says nothing of tags: hears every tag, whatever its base heard.
class LoudPlayerLog : public PlayerLog {
    LH_COMPONENT(LoudPlayerLog, PlayerLog)
  public:
    void OnTriggerEnter(Collider& other) override { PlayerLog::OnTriggerEnter(other); }
};
LH_DEFINE_COMPONENT(LoudPlayerLog)

class TriggerTest : public ::testing::Test {
  protected:
    void SetUp() override { TriggerLog::journal = &journal; }
    void TearDown() override { TriggerLog::journal = nullptr; }

    // A 2 m trigger box at the origin.
    SceneObject* Zone(const std::string& name = "Zone") {
        SceneObject* o = world.CreateObject(name);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = Vector3(2.0f);
        box->isTrigger = true;
        o->AddComponent<TriggerLog>();
        return o;
    }
    // A solid 0.3 m ball, far from everything unless placed.
    SceneObject* Ball(const std::string& name, const Vector3& at = Vector3(50, 0, 0),
                      SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.3f;
        o->AddComponent<TriggerLog>();
        return o;
    }
    // An object at x = 20 (with a kinematic body when asked) and a trigger child "Feet" that logs.
    SceneObject* BodyWithFeet(bool withBody) {
        SceneObject* body = world.CreateObject("Body");
        body->SetPosition(Vector3(20, 0, 0));
        if (withBody) body->AddComponent<Rigidbody>()->isKinematic = true;
        SceneObject* feet = world.CreateObject("Feet", body);
        feet->AddComponent<BoxCollider>()->isTrigger = true;
        feet->AddComponent<TriggerLog>();
        return body;
    }
    // Steps one frame and hands back what was heard in it.
    std::vector<std::string> Frame() {
        journal.clear();
        world.Step(1.0 / 60);
        return journal;
    }

    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>();
    std::vector<std::string> journal;
};

using Heard = std::vector<std::string>;

TEST_F(TriggerTest, OverlapEntersThenStaysEachFrameThenExitsOnceWhenApart) {
    Zone();
    SceneObject* ball = Ball("Ball");
    EXPECT_EQ(Frame(), Heard{});
    ball->SetPosition(Vector3(0.5f, 0, 0));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(Frame(), (Heard{"Zone stay Ball", "Ball stay Zone"}));
    ball->SetPosition(Vector3(0.9f, 0.1f, 0));  // moved but still inside
    EXPECT_EQ(Frame(), (Heard{"Zone stay Ball", "Ball stay Zone"}));
    ball->SetPosition(Vector3(1.5f, 0, 0));  // 0.3 m ball just clear of the 1 m half size
    EXPECT_EQ(Frame(), (Heard{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.PairCount(), 0);
}

TEST_F(TriggerTest, PausedGameHearsNothingAndCatchesUpWhenTimeRunsAgain) {
    Zone();
    SceneObject* ball = Ball("Ball", Vector3(0.0f));
    Frame();
    world.GetTime().timeScale = 0.0f;
    EXPECT_EQ(Frame(), Heard{});
    ball->SetPosition(Vector3(5, 0, 0));
    EXPECT_EQ(Frame(), Heard{});
    world.GetTime().timeScale = 1.0f;
    EXPECT_EQ(Frame(), (Heard{"Zone exit Ball", "Ball exit Zone"}));
}

TEST_F(TriggerTest, ObjectPlacedInsideBeforeTheFirstFrameEntersOnIt) {
    Zone();
    Ball("Ball", Vector3(0.0f));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
}

// The ways a collider can stop being live while inside a trigger, and how it comes back.
struct LeaveCase {
    const char* name;
    void (*leave)(SceneObject& ball, SceneObject& holder);
    void (*comeBack)(SceneObject& ball, SceneObject& holder);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentLeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SilentLeaveTest, LeavesWithoutExitAndComesBackWithAFreshEnter) {
    Zone();
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* ball = Ball("Ball", Vector3(0.0f), holder);
    Frame();
    ASSERT_EQ(Frame(), (Heard{"Zone stay Ball", "Ball stay Zone"}));

    GetParam().leave(*ball, *holder);
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.PairCount(), 0);

    GetParam().comeBack(*ball, *holder);
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilentLeaveTest,
    ::testing::Values(LeaveCase{
                          "ColliderDisabled",
                          [](SceneObject& b, SceneObject&) { b.GetComponent<Collider>()->SetEnabled(false); },
                          [](SceneObject& b, SceneObject&) { b.GetComponent<Collider>()->SetEnabled(true); }},
                      LeaveCase{"ObjectDeactivated", [](SceneObject& b, SceneObject&) { b.SetActive(false); },
                                [](SceneObject& b, SceneObject&) { b.SetActive(true); }},
                      LeaveCase{"ParentDeactivated", [](SceneObject&, SceneObject& h) { h.SetActive(false); },
                                [](SceneObject&, SceneObject& h) { h.SetActive(true); }},
                      // Off and on again between two frames still counts as leaving.
                      LeaveCase{"DisabledAndReenabledAtOnce",
                                [](SceneObject& b, SceneObject&) {
                                    b.SetActive(false);
                                    b.SetActive(true);
                                    b.SetActive(false);
                                },
                                [](SceneObject& b, SceneObject&) { b.SetActive(true); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) { return p.param.name; });

TEST_F(TriggerTest, DestroyedObjectInsideLeavesWithoutExit) {
    Zone();
    SceneObject* ball = Ball("Ball", Vector3(0.0f));
    Frame();
    world.Destroy(ball);  // gone at once, though freed only at the end of the frame
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.ColliderCount(), 1);
    EXPECT_EQ(Frame(), Heard{});
    // Moved, then freed before the next pass looks at what moved.
    SceneObject* other = Ball("Other", Vector3(0.0f));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Other", "Other enter Zone"}));
    other->SetPosition(Vector3(0.5f, 0, 0));
    world.DestroyImmediate(other);
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.PairCount(), 0);
}

TEST_F(TriggerTest, DeactivatingOneSideFromAHandlerSilencesItForTheRestOfThePass) {
    Zone();
    SceneObject* a = Ball("A", Vector3(0.0f));
    Ball("B", Vector3(0.2f, 0, 0));
    // The zone sends A away the moment anyone enters: A must hear nothing further, B still enters.
    struct Bouncer : Component {
        SceneObject* target = nullptr;
        void OnTriggerEnter(Collider&) override {
            if (target != nullptr) target->SetActive(false);
        }
    };
    auto bouncer = std::make_unique<Bouncer>();
    bouncer->target = a;
    world.FindPath("Zone")->AddComponent(std::move(bouncer));
    const Heard heard = Frame();
    for (const std::string& line : heard) EXPECT_EQ(line.find("A "), std::string::npos) << line;
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Zone enter B"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "B enter Zone"), heard.end());
}

TEST_F(TriggerTest, SwitchingBetweenTriggerAndSolidAtRunTimeStartsAndEndsThePair) {
    SceneObject* zone = Zone();
    auto* box = zone->GetComponent<BoxCollider>();
    box->isTrigger = false;
    Ball("Ball", Vector3(0.0f));
    EXPECT_EQ(Frame(), Heard{});  // two solids: nobody is told
    box->isTrigger = true;
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
    box->isTrigger = false;
    EXPECT_EQ(Frame(), (Heard{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(Frame(), Heard{});
}

TEST_F(TriggerTest, ResizingAZoneAtRunTimeIsSeen) {
    SceneObject* zone = Zone();
    Ball("Ball", Vector3(2.0f, 0, 0));
    EXPECT_EQ(Frame(), Heard{});
    zone->GetComponent<BoxCollider>()->size = Vector3(4.0f);
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
    zone->GetComponent<BoxCollider>()->center = Vector3(-3.0f, 0, 0);
    EXPECT_EQ(Frame(), (Heard{"Zone exit Ball", "Ball exit Zone"}));
    // Set through its listing, as a scene file or a script does it.
    struct NoRefs : FieldContext {
        Object* Resolve(std::string_view, const TypeInfo*) override { return nullptr; }
    } ctx;
    const FieldInfo* center = BoxCollider::StaticType().FindField("center");
    ASSERT_TRUE(center->set(*zone->GetComponent<BoxCollider>(), nlohmann::json::array({0, 0, 0}), ctx));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerTest, MovingAParentMovesTheChildCollider) {
    Zone();
    SceneObject* holder = world.CreateObject("Holder");
    holder->SetPosition(Vector3(10, 0, 0));
    Ball("Ball", Vector3(10, 0, 0), holder);
    EXPECT_EQ(Frame(), Heard{});
    holder->SetPosition(Vector3(0.0f));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
}

// A ball 2 m out from its grandparent, outside the zone at the origin until something up the chain changes.
TEST_F(TriggerTest, AChangeAnywhereUpTheChainMovesTheCollider) {
    struct Case {
        const char* what;
        Vector3 start;  // of the grandparent
        void (*change)(SceneObject& top, SceneObject& elsewhere);
    };
    const Case cases[] = {
        {"moved",
         {4, 0, 0},
         [](SceneObject& top, SceneObject&) {
             top.SetLocalPosition({-2, 0, 0});
         }},
        {"turned",
         {2, 0, 0},
         [](SceneObject& top, SceneObject&) {
             top.SetLocalEulerAngles({0, 180, 0});
         }},
        {"shrunk", {0, 0, 0}, [](SceneObject& top, SceneObject&) { top.SetLocalScale(Vector3(0.25f)); }},
        {"handed to another parent",
         {2, 0, 0},
         [](SceneObject& top, SceneObject& elsewhere) { top.SetParent(&elsewhere, false); }},
    };
    for (const Case& c : cases) {
        SceneObject* zone = Zone();
        SceneObject* elsewhere = world.CreateObject("Elsewhere");
        elsewhere->SetPosition({-4, 0, 0});
        SceneObject* top = world.CreateObject("Top");
        top->SetPosition(c.start);
        SceneObject* middle = world.CreateObject("Middle", top);
        Ball("Ball", Vector3(0.0f), middle)->SetLocalPosition({2, 0, 0});
        EXPECT_EQ(Frame(), Heard{}) << c.what;
        c.change(*top, *elsewhere);
        Heard heard = Frame();
        std::sort(heard.begin(), heard.end());  // slots freed by the last case change who hears first
        EXPECT_EQ(heard, (Heard{"Ball enter Zone", "Zone enter Ball"})) << c.what;
        world.DestroyImmediate(zone);
        world.DestroyImmediate(top);
        world.DestroyImmediate(elsewhere);
    }
}

TEST_F(TriggerTest, CollidersOnOneObjectOrOneBodyNeverReportEachOther) {
    SceneObject* zone = Zone();
    zone->AddComponent<SphereCollider>();  // a second, solid collider on the zone itself
    SceneObject* body = BodyWithFeet(true);
    Ball("Hand", Vector3(20, 0, 0), body);
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.PairCount(), 0);
    // Without the body, Hand and Feet are strangers that overlap.
    world.Destroy(body->GetComponent<Rigidbody>());
    Heard heard = Frame();
    const Heard next = Frame();
    heard.insert(heard.end(), next.begin(), next.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Feet enter Hand"), heard.end());
}

TEST_F(TriggerTest, ABodyGivenToAParentLaterEndsThePairsOfItsChildren) {
    SceneObject* body = BodyWithFeet(false);
    Ball("Hand", Vector3(20, 0, 0), body);
    EXPECT_EQ(Frame(), (Heard{"Feet enter Hand", "Hand enter Feet"}));
    body->AddComponent<Rigidbody>()->isKinematic = true;
    EXPECT_EQ(Frame(), (Heard{"Feet exit Hand", "Hand exit Feet"}));
    EXPECT_EQ(physics.PairCount(), 0);
}

TEST_F(TriggerTest, MovedUnderAnotherParentAColliderTakesThatParentsBody) {
    SceneObject* body = BodyWithFeet(true);
    SceneObject* hand = Ball("Hand", Vector3(20, 0, 0));
    SceneObject* holder = world.CreateObject("Holder");
    EXPECT_EQ(Frame(), (Heard{"Feet enter Hand", "Hand enter Feet"}));
    hand->SetParent(body);
    EXPECT_EQ(Frame(), (Heard{"Feet exit Hand", "Hand exit Feet"}));
    // Out from under the body by way of its own parent, standing where it stood.
    holder->SetParent(body);
    hand->SetParent(holder);
    EXPECT_EQ(Frame(), Heard{});
    holder->SetParent(nullptr);
    EXPECT_EQ(Frame(), (Heard{"Feet enter Hand", "Hand enter Feet"}));
}

TEST_F(TriggerTest, EveryLiveComponentOfBothObjectsHearsButDisabledOnesDoNot) {
    SceneObject* zone = Zone();
    zone->AddComponent<TriggerLog>()->SetEnabled(false);
    zone->AddComponent<TriggerLog>();
    Ball("Ball", Vector3(0.0f));
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerTest, StaysFollowTheListenersAnObjectGainsAndLoses) {
    SceneObject* zone = Zone();
    SceneObject* ball = world.CreateObject("Ball");
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<EdgeLog>();
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(Frame(), Heard{"Zone stay Ball"});
    world.Destroy(zone->GetComponent<TriggerLog>());
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(Frame(), Heard{});
    ball->AddComponent<TriggerLog>();
    EXPECT_EQ(Frame(), Heard{"Ball stay Zone"});
    ball->SetPosition(Vector3(5.0f, 0, 0));
    EXPECT_EQ(Frame(), (Heard{"Ball exit Zone", "Ball exit Zone"}));
}

TEST_F(TriggerTest, APairIsWatchedOnlyWhileOneSideHearsTheOthersTag) {
    EXPECT_EQ(TypeOf<QuietPlayerLog>().triggerTags, std::vector<std::string>{"Player"});
    EXPECT_TRUE(TypeOf<LoudPlayerLog>().triggerTags.empty());
    SceneObject* zone = world.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = Vector3(2.0f);
    box->isTrigger = true;
    zone->AddComponent<QuietPlayerLog>();
    SceneObject* ball = world.CreateObject("Ball");
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    // Each step is what changes while the two overlap, and what the frame after it hears.
    struct Step {
        const char* what;
        std::function<void()> change;
        Heard heard;
        int pairs;
    };
    const std::vector<Step> steps = {
        {"an untagged ball", [] {}, {}, 0},
        {"it takes the tag heard", [&] { ball->SetTag("Player"); }, {"Zone enter Ball"}, 1},
        {"and another", [&] { ball->SetTag("Customer"); }, {"Zone exit Ball"}, 0},
        {"it gains a listener for any tag",
         [&] { ball->AddComponent<TriggerLog>(); },
         {"Zone enter Ball", "Ball enter Zone"},
         1},
        // A component is destroyed at the end of the frame: the pass after it sees it gone.
        {"it loses that listener", [&] { world.Destroy(ball->GetComponent<TriggerLog>()); }, {}, 1},
        {"the frame after", [] {}, {"Zone exit Ball"}, 0},
        {"the zone gains one that hears any tag",
         [&] { zone->AddComponent<LoudPlayerLog>(); },
         {"Zone enter Ball", "Zone enter Ball"},
         1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Frame(), step.heard) << step.what;
        EXPECT_EQ(physics.PairCount(), step.pairs) << step.what;
    }
    // A copy of a tagged object is heard as the object is.
    world.Destroy(ball);
    EXPECT_EQ(Frame(), Heard{});
    SceneObject* visitor = Ball("Visitor");
    world.Destroy(visitor->GetComponent<TriggerLog>());
    visitor->SetTag("Player");
    Frame();
    world.Instantiate(*visitor, Vector3(0.5f, 0, 0), IdentityRotation());
    EXPECT_EQ(Frame(), (Heard{"Zone enter Visitor", "Zone enter Visitor"}));
}

TEST_F(TriggerTest, AComponentSwitchedOffHearsNoStaysButStillEntersAndExits) {
    SceneObject* zone = Zone();
    SceneObject* ball = Ball("Ball", Vector3(0.0f));
    auto* zoneLog = zone->GetComponent<TriggerLog>();
    auto* ballLog = ball->GetComponent<TriggerLog>();
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone"}));
    zoneLog->SetHearsTriggerStay(false);
    EXPECT_EQ(Frame(), Heard{"Ball stay Zone"});
    ballLog->SetHearsTriggerStay(false);
    EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(physics.PairCount(), 1);
    zoneLog->SetHearsTriggerStay(true);
    EXPECT_EQ(Frame(), Heard{"Zone stay Ball"});
    ball->SetPosition(Vector3(5.0f, 0, 0));
    EXPECT_EQ(Frame(), (Heard{"Zone exit Ball", "Ball exit Zone"}));

    // Switched off before it joins an object, it joins deaf; a class without a stay cannot be switched
    // on; a deaf one going away leaves the others on its object hearing.
    auto late = std::make_unique<TriggerLog>();
    late->SetHearsTriggerStay(false);
    ball->AddComponent(std::move(late));
    auto* edges = ball->AddComponent<EdgeLog>();
    edges->SetHearsTriggerStay(true);
    EXPECT_FALSE(edges->HearsTriggerStay());
    ball->SetPosition(Vector3(0.0f));
    zoneLog->SetHearsTriggerStay(false);
    ballLog->SetHearsTriggerStay(true);
    EXPECT_EQ(Frame(), (Heard{"Zone enter Ball", "Ball enter Zone", "Ball enter Zone", "Ball enter Zone"}));
    EXPECT_EQ(Frame(), Heard{"Ball stay Zone"});
    world.Destroy(ball->Components()[2].get());  // gone at the end of the frame
    EXPECT_EQ(Frame(), Heard{"Ball stay Zone"});
    EXPECT_EQ(Frame(), Heard{"Ball stay Zone"});
}

// On its first stay, gives the other object a TriggerLog of its own.
class Recruiter : public Component {
    LH_COMPONENT(Recruiter, Component)
  public:
    void OnTriggerStay(Collider& other) override {
        if (other.GetComponent<TriggerLog>() == nullptr) other.GameObject().AddComponent<TriggerLog>();
    }
};
LH_DEFINE_COMPONENT(Recruiter)

TEST_F(TriggerTest, AListenerAddedByAHandlerHearsTheRestOfThatPass) {
    Zone("A")->AddComponent<Recruiter>();
    Zone("B")->SetPosition(Vector3(2.4f, 0, 0));  // meets the ball, not A
    SceneObject* ball = world.CreateObject("Ball");
    ball->SetPosition(Vector3(1.2f, 0, 0));
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    EXPECT_EQ(Frame(), (Heard{"A enter Ball", "B enter Ball"}));
    // The ball listens from A's stay on: it hears that same stay, and B's after it.
    EXPECT_EQ(Frame(), (Heard{"A stay Ball", "Ball stay A", "B stay Ball", "Ball stay B"}));
    EXPECT_EQ(Frame(), (Heard{"A stay Ball", "Ball stay A", "B stay Ball", "Ball stay B"}));
}

TEST_F(TriggerTest, EntersOfOneFrameComeInTheOrderTheCollidersJoinedWhereverTheyLie) {
    const float xs[] = {6.0f, 0.0f, 4.5f, 2.0f, 8.0f, 0.5f};  // across several grid cells, out of order
    Heard expected;
    for (int k = 0; k < 6; ++k) {
        const std::string name = "B" + std::to_string(k);
        Ball(name, Vector3(xs[k], 0, 0));
        expected.push_back(name + " enter Bar");
        expected.push_back("Bar enter " + name);
    }
    SceneObject* bar = Zone("Bar");
    bar->GetComponent<BoxCollider>()->size = Vector3(12.0f, 1.0f, 1.0f);
    bar->SetPosition(Vector3(4.0f, 0, 30.0f));
    EXPECT_EQ(Frame(), Heard{});
    bar->SetPosition(Vector3(4.0f, 0, 0));  // the bar alone moves onto them all
    EXPECT_EQ(Frame(), expected);
}

TEST_F(TriggerTest, TwoTriggersReportEachOther) {
    Zone("A");
    SceneObject* b = Zone("B");
    b->SetPosition(Vector3(1.5f, 0, 0));
    EXPECT_EQ(Frame(), (Heard{"A enter B", "B enter A"}));
}

TEST(PhysicsWorldSetup, CollidersLiveBeforeTheServiceExistsAreTakenIn) {
    Log log;
    World world(log);
    SceneObject* a = world.CreateObject("A");
    a->AddComponent<SphereCollider>();
    PhysicsWorld& physics = world.AddService<PhysicsWorld>(world);
    EXPECT_EQ(physics.ColliderCount(), 1);
    EXPECT_EQ(physics.OverlapSphere(Vector3(0.0f), 0.1f).size(), 1u);
}

// Many things wandering about for a while: the events must always match a brute-force check of who
// overlaps whom.
TEST_F(TriggerTest, EventsAgreeWithBruteForceWhileManyThingsMove) {
    TriggerLog::journal = nullptr;
    struct Tracker : Component {
        std::set<std::pair<const Collider*, const Collider*>>* inside = nullptr;
        int* badEvents = nullptr;
        void OnTriggerEnter(Collider& other) override {
            if (!inside->insert({GetComponent<Collider>(), &other}).second) ++*badEvents;
        }
        void OnTriggerStay(Collider& other) override {
            if (!inside->count({GetComponent<Collider>(), &other})) ++*badEvents;
        }
        void OnTriggerExit(Collider& other) override {
            if (inside->erase({GetComponent<Collider>(), &other}) != 1) ++*badEvents;
        }
    };
    std::set<std::pair<const Collider*, const Collider*>> inside;
    int badEvents = 0;
    Random& random = world.GetRandom();
    std::vector<SceneObject*> things;
    std::vector<Collider*> colliders;
    for (int k = 0; k < 120; ++k) {
        SceneObject* o = world.CreateObject("T" + std::to_string(k));
        o->SetPosition(
            Vector3(random.Range(-12.0f, 12.0f), random.Range(0.0f, 2.0f), random.Range(-12.0f, 12.0f)));
        o->SetRotation(EulerDegrees(Vector3(0, random.Range(0.0f, 360.0f), 0)));
        Collider* c = nullptr;
        switch (k % 3) {
            case 0: {
                auto* box = o->AddComponent<BoxCollider>();
                box->size = Vector3(random.Range(0.2f, 3.0f), 1.0f, random.Range(0.2f, 3.0f));
                c = box;
                break;
            }
            case 1:
                c = o->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->radius = random.Range(0.1f, 1.0f);
                break;
            default:
                c = o->AddComponent<CapsuleCollider>();
                static_cast<CapsuleCollider*>(c)->direction = random.Range(0, 2);
                break;
        }
        c->isTrigger = k % 4 == 0;
        auto tracker = std::make_unique<Tracker>();
        tracker->inside = &inside;
        tracker->badEvents = &badEvents;
        o->AddComponent(std::move(tracker));
        things.push_back(o);
        colliders.push_back(c);
    }
    // One zone bigger than the grid takes one by one.
    SceneObject* hall = world.CreateObject("Hall");
    auto* hallBox = hall->AddComponent<BoxCollider>();
    hallBox->size = Vector3(40.0f, 1.0f, 6.0f);
    hallBox->isTrigger = true;
    auto hallTracker = std::make_unique<Tracker>();
    hallTracker->inside = &inside;
    hallTracker->badEvents = &badEvents;
    hall->AddComponent(std::move(hallTracker));
    things.push_back(hall);
    colliders.push_back(hallBox);

    for (int frame = 0; frame < 200; ++frame) {
        for (std::size_t k = 0; k < things.size(); k += 7) {
            const std::size_t i = (k + static_cast<std::size_t>(frame)) % things.size();
            things[i]->SetPosition(things[i]->Position() +
                                   Vector3(random.Range(-0.6f, 0.6f), 0.0f, random.Range(-0.6f, 0.6f)));
        }
        if (frame % 17 == 0) {
            SceneObject* o = things[static_cast<std::size_t>(frame) % things.size()];
            o->SetActive(!o->ActiveSelf());
            // Leaving silently: whatever it was inside, or had inside it, is forgotten.
            if (!o->ActiveSelf())
                std::erase_if(inside, [&](const auto& p) {
                    return &p.first->GameObject() == o || &p.second->GameObject() == o;
                });
        }
        world.Step(1.0 / 60);
        std::set<std::pair<const Collider*, const Collider*>> expected;
        for (Collider* a : colliders) {
            for (Collider* b : colliders) {
                if (a == b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
                if (!a->isTrigger && !b->isTrigger) continue;
                if (a->WorldShape().Overlaps(b->WorldShape())) expected.insert({a, b});
            }
        }
        std::string diff;
        for (const auto& p : expected)
            if (!inside.count(p))
                diff += " missing " + p.first->GameObject().Name() + "/" + p.second->GameObject().Name();
        for (const auto& p : inside)
            if (!expected.count(p))
                diff += " extra " + p.first->GameObject().Name() + "/" + p.second->GameObject().Name();
        ASSERT_EQ(diff, "") << "frame " << frame;
    }
    EXPECT_EQ(badEvents, 0);
}

}  // namespace lh

namespace lh {

// Receives what a relay hands over: the collider that came or went.
class RelaySink : public Component {
    LH_COMPONENT(RelaySink, Component)
  public:
    std::vector<std::string> calls;
    static void Describe(TypeBuilder<RelaySink>& t) {
        t.Method("Came", &RelaySink::Came).Method("Went", &RelaySink::Went);
    }
    void Came(Collider* who) { calls.push_back("came " + (who ? who->GameObject().Name() : "none")); }
    void Went(Collider* who) { calls.push_back("went " + (who ? who->GameObject().Name() : "none")); }
};
LH_DEFINE_COMPONENT(RelaySink)

TEST_F(TriggerTest, RelayPassesTheColliderOfTaggedVisitorsToItsBindings) {
    SceneObject* zone = Zone();
    auto* sink = zone->AddComponent<RelaySink>();
    auto* relay = zone->AddComponent<TriggerRelay>();
    relay->onTriggerEnter.push_back({sink, "Came", Value()});
    relay->onTriggerExit.push_back({sink, "Went", Value()});
    SceneObject* player = Ball("Hero");
    player->SetTag("Player");
    SceneObject* stranger = Ball("Cat");
    player->SetPosition({0, 0, 0});
    stranger->SetPosition({0.5f, 0, 0});
    Frame();
    player->SetPosition({50, 0, 0});
    stranger->SetPosition({60, 0, 0});
    Frame();
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"came Hero", "went Hero"}));
    relay->tagFilter.clear();
    stranger->SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(sink->calls.back(), "came Cat") << "an empty filter lets anyone through";
}

}  // namespace lh
