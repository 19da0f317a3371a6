// Benchmarks for the physics world's per-frame pass: a furnished cafe of 2,000 colliders with a few
// people walking about, and the same cafe at rush hour; with or without seats that hear every stay.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace lh {
// A seat that is told every frame who is still in it, as a station is.
class StayCounter : public Component {
    LH_COMPONENT(StayCounter, Component)
  public:
    long stays = 0;
    void OnTriggerStay(Collider& /*other*/) override { ++stays; }
};
LH_DEFINE_COMPONENT(StayCounter)
}  // namespace lh

namespace {

using namespace lh;

constexpr int kColliders = 2000;
constexpr float kFloor = 60.0f;  // m, side of the square floor

// The cafe: rows of stations (a desk with a PC on it, a chair, and the seat zone round the chair that
// notices who sits down), walls, and `walkers` people, each a solid capsule with a trigger sphere round
// it, who wander on every frame. Every seat zone overlaps its chair and desk from the start, as in the
// game, so the pass carries a thousand standing pairs.
struct Cafe {
    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>(world);
    std::vector<SceneObject*> walkers;

    SceneObject* Box(const std::string& name, const Vector3& at, const Vector3& size, bool trigger) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    explicit Cafe(int walkerCount, bool seatsListen) {
        constexpr int kWalls = 40;
        const int stations = (kColliders - 2 * walkerCount - kWalls) / 4;
        const int perRow = 24;
        for (int k = 0; k < stations; ++k) {
            const float x = 1.0f + 2.5f * static_cast<float>(k % perRow);
            const float z = 1.0f + 3.0f * static_cast<float>(k / perRow);
            const std::string n = std::to_string(k);
            Box("Desk" + n, Vector3(x, 0.375f, z), Vector3(1.2f, 0.75f, 0.6f), false);
            Box("PC" + n, Vector3(x, 0.95f, z), Vector3(0.2f, 0.4f, 0.4f), false);
            Box("Chair" + n, Vector3(x, 0.45f, z + 0.7f), Vector3(0.5f, 0.9f, 0.5f), false);
            SceneObject* seat = Box("Seat" + n, Vector3(x, 0.9f, z + 0.75f), Vector3(0.8f, 1.8f, 0.8f), true);
            if (seatsListen) seat->AddComponent<StayCounter>();
        }
        for (int k = 0; k < kWalls; ++k) {
            const float along = 3.0f + 6.0f * static_cast<float>(k % 10);
            const float side = (k / 10) % 2 == 0 ? -0.5f : kFloor + 0.5f;
            const bool alongX = k < 20;
            Box("Wall" + std::to_string(k), alongX ? Vector3(along, 1.5f, side) : Vector3(side, 1.5f, along),
                alongX ? Vector3(6.0f, 3.0f, 0.2f) : Vector3(0.2f, 3.0f, 6.0f), false);
        }
        Random& random = world.GetRandom();
        for (int k = 0; k < walkerCount; ++k) {
            SceneObject* o = world.CreateObject("Walker" + std::to_string(k));
            o->SetPosition(Vector3(random.Range(0.0f, kFloor), 0.9f, random.Range(0.0f, kFloor)));
            auto* body = o->AddComponent<CapsuleCollider>();
            body->radius = 0.3f;
            body->height = 1.8f;
            auto* reach = o->AddComponent<SphereCollider>();
            reach->radius = 1.0f;
            reach->isTrigger = true;
            walkers.push_back(o);
        }
        world.Step(1.0 / 60);
    }

    // Everyone takes a step of about 1.4 m/s in a wandering direction.
    void Walk() {
        Random& random = world.GetRandom();
        for (SceneObject* w : walkers) {
            Vector3 p =
                w->Position() + Vector3(random.Range(-0.03f, 0.03f), 0.0f, random.Range(-0.03f, 0.03f));
            p.x = glm::clamp(p.x, 0.0f, kFloor);
            p.z = glm::clamp(p.z, 0.0f, kFloor);
            w->SetPosition(p);
        }
    }
};

// One frame of the world with nothing but colliders in it: the physics pass is all of it.
void TriggerPass(benchmark::State& state) {
    Cafe cafe(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        cafe.Walk();
        cafe.world.Step(1.0 / 60);
    }
    state.counters["colliders"] = static_cast<double>(cafe.physics.ColliderCount());
    state.counters["pairs"] = static_cast<double>(cafe.physics.PairCount());
}
// 20 people (40 moving colliders) is a normal afternoon; 100 people is the busiest the cafe gets. The
// second figure: whether the seats listen for stays (then every standing pair is told each frame).
BENCHMARK(TriggerPass)->Args({20, 0})->Args({100, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

// The melee query: a sphere in front of the player among the furniture.
void OverlapSphere(benchmark::State& state) {
    Cafe cafe(20, false);
    PhysicsWorld& physics = cafe.physics;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > kFloor ? 0.0f : x + 0.37f;
        benchmark::DoNotOptimize(physics.OverlapSphere(Vector3(x, 1.0f, kFloor * 0.5f), 0.8f, true));
    }
}
BENCHMARK(OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
