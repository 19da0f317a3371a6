// Steps and routes over the navigation mesh, with free movement where there is none.
#include "platform/player/SurfaceMover.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationService.h"

namespace lh {

namespace {
const NavigationService* MeshService(const World& world) {
    const auto* nav = world.GetService<NavigationService>();
    return nav != nullptr && nav->Mesh() != nullptr ? nav : nullptr;
}

// A body this far above or below another passes over or under it.
constexpr float kBodyHeight = 1.5f;  // m
// Rounds of pushing out: a step between two people pushed out of one into the other gets a second look.
constexpr int kPushRounds = 2;

// `to` moved out of every walker's body it lands in; false when it is in nobody's way.
bool PushOutOfWalkers(const World& world, const SceneObject& self, const Vector3& from, Vector3& to,
                      float radius) {
    bool pushed = false;
    for (const Component* c : world.ComponentsOfType(TypeOf<NavMeshAgent>())) {
        const SceneObject& body = c->GameObject();
        if (&body == &self || !body.ActiveInHierarchy()) continue;
        const auto& agent = static_cast<const NavMeshAgent&>(*c);
        const Vector3 at = body.Position();
        if (std::abs(at.y - to.y) > kBodyHeight) continue;
        const float reach = radius + std::max(agent.radius, 0.0f);
        float dx = to.x - at.x;
        float dz = to.z - at.z;
        const float d2 = dx * dx + dz * dz;
        if (!(d2 < reach * reach)) continue;
        float d = std::sqrt(d2);
        if (d < 1e-4f) {
            // Dead centre: back out the way it came.
            dx = from.x - at.x;
            dz = from.z - at.z;
            d = std::sqrt(dx * dx + dz * dz);
            if (d < 1e-4f) {
                dx = 1.0f;
                dz = 0.0f;
                d = 1.0f;
            }
        }
        to.x = at.x + dx / d * reach;
        to.z = at.z + dz / d * reach;
        pushed = true;
    }
    return pushed;
}
}  // namespace

bool SurfaceMover::HasMesh(const World& world) {
    return MeshService(world) != nullptr;
}

int SurfaceMover::MeshVersion(const World& world) {
    const auto* nav = world.GetService<NavigationService>();
    return nav != nullptr ? nav->MeshVersion() : 0;
}

Vector3 SurfaceMover::Step(const World& world, const Vector3& from, const Vector3& to) {
    const NavigationService* nav = MeshService(world);
    if (nav == nullptr) return to;
    Vector3 out = to;
    if (nav->MoveAlongSurface(from, to, out)) return out;
    Vector3 onMesh(0.0f);
    if (nav->SamplePosition(from, kSnapDistance, -1, onMesh) &&
        nav->MoveAlongSurface(onMesh, onMesh + (to - from), out))
        return out;
    return to;
}

Vector3 SurfaceMover::StepAmongWalkers(const World& world, const SceneObject& self, const Vector3& from,
                                       const Vector3& to, float radius) {
    Vector3 at = Step(world, from, to);
    for (int round = 0; round < kPushRounds; ++round) {
        Vector3 clear = at;
        if (!PushOutOfWalkers(world, self, from, clear, radius)) break;
        at = Step(world, from, clear);
    }
    return at;
}

bool SurfaceMover::MeshChanging(const World& world) {
    const NavigationService* nav = MeshService(world);
    return nav != nullptr && nav->Mesh()->ObstaclesPending();
}

bool SurfaceMover::Route(const World& world, const Vector3& from, const Vector3& to,
                         std::vector<Vector3>& corners) {
    const NavigationService* nav = MeshService(world);
    if (nav == nullptr) {
        corners = {from, to};
        return true;
    }
    const auto reached = [&](bool complete) {
        if (complete) return true;
        if (corners.empty()) return false;
        const float dx = corners.back().x - to.x;
        const float dz = corners.back().z - to.z;
        return dx * dx + dz * dz <= kSnapDistance * kSnapDistance;
    };
    if (reached(nav->FindPath(from, to, corners))) return true;
    // Standing a little off the mesh should not stop the walk before it starts.
    Vector3 onMesh(0.0f);
    return nav->SamplePosition(from, kSnapDistance, -1, onMesh) &&
           reached(nav->FindPath(onMesh, to, corners));
}

}  // namespace lh
