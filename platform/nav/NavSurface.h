// The marker that puts a box of scene geometry into the navigation mesh: floor to walk on, or an obstacle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

class NavMeshBuilder;

// A box at the object's pose that the navigation mesh is built from: with `walkable` its top face is floor
// agents walk on (a tilted one makes a ramp), without it the box is an obstacle they walk around (a wall, a
// desk, a counter) and it carves its footprint out of any floor under it. The mesh only reads these when it
// is rebuilt (scene load, or NavigationService::Rebuild), so moving one at run time changes nothing until
// then.
class NavSurface : public Component {
    LH_COMPONENT(NavSurface, Component)
  public:
    Vector3 size{1.0f, 0.1f, 1.0f};  // m, the box's edges along the object's own axes, before its scale
    bool walkable = true;            // false: an obstacle that carves the mesh
    int area = 0;                    // 0..15, a floor's area id for agents' area masks; obstacles ignore it

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<NavSurface>& t);

    // The box's centre in world space.
    Vector3 WorldCenter() const;
    // Half the box's edges in world space (the object's scale applied).
    Vector3 WorldHalfExtents() const;
    // Radians about +Y that the box is turned by (glm::rotate convention: local +X goes to
    // (cos yaw, 0, -sin yaw)).
    float Yaw() const;

    // Adds the box, as it stands in the world now, to a mesh build. Obstacles that are tipped over
    // (turned about more than the vertical) go in as the upright box around them, since the builder only
    // carves upright boxes. False, adding nothing, with the error naming the object, when a field is out of
    // range.
    bool AddTo(NavMeshBuilder& builder, std::string& error) const;
};

}  // namespace lh
