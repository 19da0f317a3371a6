// A smooth path through a list of points, sampled once so moving along it is cheap every frame.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace lh {

// A Catmull-Rom curve through every given point, in order, flattened into straight pieces
// (`subdivisions` per segment between two points). Positions are looked up by distance travelled, so
// an object moving along it at a steady progress also moves at a steady speed, and every given point
// is one of the samples: the path passes exactly through each of them.
class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    // Builds the path through `points` (at least one; an empty list makes a path at the origin).
    explicit CatmullRomPath(std::span<const Vector3> points, int subdivisions = 10);

    // The position at a fraction of the path's length, 0 = first point, 1 = last (clamped).
    Vector3 Evaluate(float progress) const;
    // The sampled positions, first and last point included.
    const std::vector<Vector3>& Samples() const { return _samples; }
    // World units from the first point to the last along the samples.
    float Length() const { return _length; }

  private:
    std::vector<Vector3> _samples;
    std::vector<float> _distance;  // world units from the first sample to each sample
    float _length = 0.0f;
};

}  // namespace lh
