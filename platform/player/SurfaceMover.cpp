// Steps and routes over the navigation mesh, with free movement where there is none.
#include "platform/player/SurfaceMover.h"

#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"

namespace lh {

namespace {
const NavigationService* MeshService(const World& world) {
    const auto* nav = world.GetService<NavigationService>();
    return nav != nullptr && nav->Mesh() != nullptr ? nav : nullptr;
}
}  // namespace

bool SurfaceMover::HasMesh(const World& world) {
    return MeshService(world) != nullptr;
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

bool SurfaceMover::Route(const World& world, const Vector3& from, const Vector3& to,
                         std::vector<Vector3>& corners) {
    const NavigationService* nav = MeshService(world);
    if (nav == nullptr) {
        corners = {from, to};
        return true;
    }
    if (nav->FindPath(from, to, corners)) return true;
    // Standing a little off the mesh should not stop the walk before it starts.
    Vector3 onMesh(0.0f);
    return nav->SamplePosition(from, kSnapDistance, -1, onMesh) && nav->FindPath(onMesh, to, corners);
}

}  // namespace lh
