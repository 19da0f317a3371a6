// Crowds gathering and scattering: hundreds of trigger pairs made and dropped in a frame, in any order,
// must each be heard once on the way in and once on the way out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace lh {

// Keeps the set of (own collider, other collider) it is inside, and counts events that contradict it.
class PairWatcher : public Component {
    LH_COMPONENT(PairWatcher, Component)
  public:
    using Inside = std::set<std::pair<const Collider*, const Collider*>>;
    Inside* inside = nullptr;
    int* contradictions = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (!inside->insert({GetComponent<Collider>(), &other}).second) ++*contradictions;
    }
    void OnTriggerStay(Collider& other) override {
        if (inside->count({GetComponent<Collider>(), &other}) == 0) ++*contradictions;
    }
    void OnTriggerExit(Collider& other) override {
        if (inside->erase({GetComponent<Collider>(), &other}) != 1) ++*contradictions;
    }
};
LH_DEFINE_COMPONENT(PairWatcher)

TEST(TriggerPairChurn, GatheringAndScatteringCrowdsAgreeWithBruteForce) {
    Log log;
    World world(log);
    PhysicsWorld& physics = world.AddService<PhysicsWorld>(world);
    PairWatcher::Inside inside;
    int contradictions = 0;
    constexpr int kPeople = 70;
    std::vector<SceneObject*> people;
    std::vector<Collider*> colliders;
    // Home spots 10 m apart: nobody overlaps anybody there.
    auto home = [](int k) {
        return Vector3(10.0f * static_cast<float>(k % 10), 0.0f, 10.0f * static_cast<float>(k / 10));
    };
    for (int k = 0; k < kPeople; ++k) {
        SceneObject* o = world.CreateObject("P" + std::to_string(k));
        o->SetPosition(home(k));
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->radius = 1.0f;
        sphere->isTrigger = true;
        auto* watcher = o->AddComponent<PairWatcher>();
        watcher->inside = &inside;
        watcher->contradictions = &contradictions;
        people.push_back(o);
        colliders.push_back(sphere);
    }
    Random& random = world.GetRandom();
    // Each phase moves part of the crowd onto one spot (everyone there overlaps everyone) or back home;
    // scattering a random part drops pairs from anywhere in the table, not in the order they came.
    struct Phase {
        const char* what;
        int every;     // every n-th person takes part (1: all)
        bool gather;   // to the spot, or home
        bool shuffle;  // a random half of those instead
    };
    const Phase phases[] = {
        {"all gather", 1, true, false},          {"a random half go home", 1, false, true},
        {"they come back", 1, true, false},      {"every third goes home", 3, false, false},
        {"all go home", 1, false, false},        {"every other gathers", 2, true, false},
        {"a random half gather", 1, true, true}, {"a random half go home", 1, false, true},
        {"all gather", 1, true, false},          {"all go home", 1, false, false},
    };
    world.Step(1.0 / 60);
    for (int round = 0; round < 3; ++round) {
        for (const Phase& phase : phases) {
            for (int k = 0; k < kPeople; k += phase.every) {
                if (phase.shuffle && random.Range(0, 1) == 0) continue;
                people[static_cast<std::size_t>(k)]->SetPosition(
                    phase.gather ? Vector3(200.0f, 0.0f, random.Range(0.0f, 0.5f)) : home(k));
            }
            world.Step(1.0 / 60);
            PairWatcher::Inside expected;
            for (Collider* a : colliders)
                for (Collider* b : colliders)
                    if (a != b && a->WorldShape().Overlaps(b->WorldShape())) expected.insert({a, b});
            ASSERT_EQ(inside, expected) << "round " << round << ", " << phase.what;
            EXPECT_EQ(physics.PairCount(), static_cast<int>(expected.size() / 2)) << phase.what;
        }
    }
    EXPECT_EQ(contradictions, 0);
}

// One object's colliders switched off and on in any order, their slots taken by another object's in
// between: whenever the object moves, each collider it has on moves with it, and none it has off.
TEST(TriggerPairChurn, AnObjectsCollidersMoveWithItWhateverOrderTheyCameAndWent) {
    Log log;
    World world(log);
    world.AddService<PhysicsWorld>(world);
    PairWatcher::Inside inside;
    int contradictions = 0;
    SceneObject* probe = world.CreateObject("Probe");
    probe->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    auto* probeSphere = probe->AddComponent<SphereCollider>();
    probeSphere->isTrigger = true;
    auto* watcher = probe->AddComponent<PairWatcher>();
    watcher->inside = &inside;
    watcher->contradictions = &contradictions;
    SceneObject* mover = world.CreateObject("Mover");
    SceneObject* other = world.CreateObject("Other");
    other->SetPosition(Vector3(-100.0f, 0.0f, 0.0f));
    std::vector<SphereCollider*> mine;
    for (int k = 0; k < 4; ++k) {
        mine.push_back(mover->AddComponent<SphereCollider>());
        mine.back()->isTrigger = true;
        other->AddComponent<SphereCollider>()->isTrigger = true;
    }
    world.Step(1.0 / 60);
    // Visits the probe and comes back; true when exactly the colliders switched on met it.
    const auto metExactly = [&](std::set<const Collider*> on) {
        mover->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        world.Step(1.0 / 60);
        std::set<const Collider*> met;
        for (const auto& [own, theirs] : inside)
            if (own == probeSphere) met.insert(theirs);
        mover->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        world.Step(1.0 / 60);
        return met == on && inside.empty();
    };
    EXPECT_TRUE(metExactly({mine[0], mine[1], mine[2], mine[3]}));
    mine[1]->SetEnabled(false);
    mine[3]->SetEnabled(false);
    // The other object takes the two freed slots; the fourth comes back in a new one.
    other->AddComponent<SphereCollider>()->isTrigger = true;
    other->AddComponent<SphereCollider>()->isTrigger = true;
    mine[3]->SetEnabled(true);
    EXPECT_TRUE(metExactly({mine[0], mine[2], mine[3]}));
    mine[0]->SetEnabled(false);  // the first of the object's slots
    mine[1]->SetEnabled(true);
    EXPECT_TRUE(metExactly({mine[1], mine[2], mine[3]}));
    mine[3]->SetEnabled(false);  // the last
    mine[2]->SetEnabled(false);
    EXPECT_TRUE(metExactly({mine[1]}));
    mine[1]->SetEnabled(false);
    EXPECT_TRUE(metExactly({}));
    EXPECT_EQ(contradictions, 0);
}

}  // namespace lh
