// A collider's shape placed in the world, and the overlap and ray tests between such shapes.
#pragma once

#include "platform/core/Math.h"

namespace lh {

// The three shapes colliders come in.
enum class ShapeKind { Box, Sphere, Capsule };

// One collider's volume in world space, derived from its object's transform. A box is oriented (its
// axes follow the object's rotation); a capsule is the set of points within `radius` of the segment
// a..b. Non-uniform scale under a rotated parent would shear a box; that is taken as the nearest
// oriented box, which is all our scenes need.
struct CollisionShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center{0.0f};                                 // m, world space
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit box axes, world space
    Vector3 halfExtents{0.5f};                            // m, boxes only
    float radius = 0.5f;                                  // m, spheres and capsules
    Vector3 a{0.0f};                                      // m, capsule segment ends (equal for a sphere)
    Vector3 b{0.0f};
    Vector3 boundsMin{0.0f};  // m, axis-aligned bounds, filled by ComputeBounds
    Vector3 boundsMax{0.0f};

    // A box at `center` with the given axes and half sizes.
    static CollisionShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    // A ball round `center`.
    static CollisionShape Sphere(const Vector3& center, float radius);
    // A capsule round the segment a..b.
    static CollisionShape Capsule(const Vector3& a, const Vector3& b, float radius);

    // Fills boundsMin/boundsMax; the factories call it.
    void ComputeBounds();
    // True when the axis-aligned bounds of two shapes meet.
    bool BoundsOverlap(const CollisionShape& other) const;
    // True when the two volumes share a point (touching counts).
    bool Overlaps(const CollisionShape& other) const;
    // True when the volume and a sphere share a point.
    bool OverlapsSphere(const Vector3& sphereCenter, float sphereRadius) const;
    // The distance along a ray (unit `direction`) to where it enters the volume, when that is within
    // maxDistance; a ray that starts inside does not hit. `normal` points out of the surface.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    // The point of the volume nearest to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
};

}  // namespace lh
