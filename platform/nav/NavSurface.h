// The marker that puts a box of scene geometry into the navigation mesh: floor to walk on, or an obstacle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

class NavMeshBuilder;
struct NavObstacle;

// A box at the object's pose that the navigation mesh is built from: with `walkable` its top face is floor
// agents walk on (a tilted one makes a ramp), without it the box is an obstacle they walk around (a wall, a
// desk, a counter) and it carves its footprint out of any floor under it. The mesh only reads these when it
// is rebuilt (scene load, or NavigationService::Rebuild), so moving one at run time changes nothing until
// then. An obstacle with `carve` is the exception, for things that come and go (a shut door): it is no
// part of the build, but cut out of the mesh while it is enabled, from the frame after, and given back
// when it is disabled; where it stands is read as it enables.
class NavSurface : public Component {
    LH_COMPONENT(NavSurface, Component)
  public:
    Vector3 size{1.0f, 0.1f, 1.0f};  // m, the box's edges along the object's own axes, before its scale
    bool walkable = true;            // false: an obstacle that carves the mesh
    int area = 0;                    // 0..15, a floor's area id for agents' area masks; obstacles ignore it
    bool carve = false;              // an obstacle cut out at run time while enabled, not built in

    // Lists the fields scene files set.
    static void Describe(TypeBuilder<NavSurface>& t);

    // The box's centre in world space.
    Vector3 WorldCenter() const;
    // Half the box's edges in world space (the object's scale applied).
    Vector3 WorldHalfExtents() const;
    // Radians about +Y that the box is turned by (glm::rotate convention: local +X goes to
    // (cos yaw, 0, -sin yaw)).
    float Yaw() const;

    // Run-time obstacles tell the world's navigation service as they come and go.
    void OnEnable() override;
    void OnDisable() override;

    // True for an obstacle cut out at run time.
    bool Carves() const { return carve && !walkable; }
    // The box as an obstacle, as it stands in the world now. Obstacles that are tipped over (turned about
    // more than the vertical) are the upright box around them, since only upright boxes are carved. False,
    // with the error naming the object, when the size or transform is unusable.
    bool ObstacleBox(NavObstacle& out, std::string& error) const;

    // Adds the box, as it stands in the world now, to a mesh build. Obstacles that are tipped over
    // (turned about more than the vertical) go in as the upright box around them, since the builder only
    // carves upright boxes. False, adding nothing, with the error naming the object, when a field is out of
    // range.
    bool AddTo(NavMeshBuilder& builder, std::string& error) const;
};

}  // namespace lh
