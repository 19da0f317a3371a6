// What a ray met.
#pragma once

#include "platform/core/Math.h"

namespace lh {

class Collider;

// The first solid collider along a ray, where and how far.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};    // m, world space
    Vector3 normal{0.0f};   // unit, out of the surface that was hit
    float distance = 0.0f;  // m from the ray's origin
};

}  // namespace lh
