// Sampling a Catmull-Rom curve and walking along it by distance.
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

namespace lh {

namespace {
// The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

CatmullRomPath::CatmullRomPath(std::span<const Vector3> points, int subdivisions) {
    if (points.empty()) {
        _samples.emplace_back(0.0f);
        _distance.push_back(0.0f);
        return;
    }
    subdivisions = std::max(subdivisions, 1);
    const std::size_t n = points.size();
    _samples.reserve((n - 1) * static_cast<std::size_t>(subdivisions) + 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Past either end the curve needs a control point; mirroring the neighbour keeps the ends
        // heading straight at the next point instead of bending towards a made-up one.
        const Vector3& p1 = points[k];
        const Vector3& p2 = points[k + 1];
        const Vector3 p0 = k > 0 ? points[k - 1] : 2.0f * p1 - p2;
        const Vector3 p3 = k + 2 < n ? points[k + 2] : 2.0f * p2 - p1;
        _samples.push_back(p1);
        for (int s = 1; s < subdivisions; ++s) {
            _samples.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(subdivisions)));
        }
    }
    _samples.push_back(points[n - 1]);
    _distance.resize(_samples.size(), 0.0f);
    for (std::size_t k = 1; k < _samples.size(); ++k) {
        _distance[k] = _distance[k - 1] + glm::distance(_samples[k - 1], _samples[k]);
    }
    _length = _distance.back();
}

Vector3 CatmullRomPath::Evaluate(float progress) const {
    if (_samples.empty()) return Vector3(0.0f);
    if (_length <= 0.0f || progress <= 0.0f) return _samples.front();
    if (progress >= 1.0f) return _samples.back();
    const float target = progress * _length;
    // The first sample at or beyond the distance; the position lies on the piece just before it.
    const auto it = std::lower_bound(_distance.begin(), _distance.end(), target);
    const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - _distance.begin(), 1));
    const float piece = _distance[k] - _distance[k - 1];
    const float f = piece > 0.0f ? (target - _distance[k - 1]) / piece : 1.0f;
    return glm::mix(_samples[k - 1], _samples[k], f);
}

}  // namespace lh
