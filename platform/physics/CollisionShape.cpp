// Overlap, closest-point and ray tests between boxes, spheres and capsules in world space.
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lh {

namespace {

constexpr float kEpsilon = 1e-6f;

float LengthSq(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len = LengthSq(ab);
    if (len < kEpsilon * kEpsilon) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1..q1 and p2..q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = LengthSq(d1);
    const float e = LengthSq(d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) return LengthSq(r);
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float bb = glm::dot(d1, d2);
            const float denom = a * e - bb * bb;
            s = denom > kEpsilon ? std::clamp((bb * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (bb * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((bb - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

Vector3 ClosestOnBox(const Vector3& p, const CollisionShape& box) {
    const Vector3 d = p - box.center;
    Vector3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        q += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -h, h);
    }
    return q;
}

// Squared distance from a point in a box's own frame to the box.
float LocalBoxDistanceSq(const Vector3& p, const Vector3& half) {
    const Vector3 out = glm::max(glm::abs(p) - half, Vector3(0.0f));
    return glm::dot(out, out);
}

// True when a segment comes within sqrt(reachSq) of a box. The distance to a convex volume is convex
// along a line, so a golden-section search over the segment (in the box's own frame, where a step is a
// few clamps) closes in on the nearest point; it stops as soon as a point is close enough.
bool SegmentNearBox(const Vector3& a, const Vector3& b, const CollisionShape& box, float reachSq) {
    auto local = [&box](const Vector3& p) {
        const Vector3 d = p - box.center;
        return Vector3(glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2]));
    };
    const Vector3 la = local(a);
    const Vector3 lab = local(b) - la;
    const Vector3& h = box.halfExtents;
    if (LocalBoxDistanceSq(la, h) <= reachSq || LocalBoxDistanceSq(la + lab, h) <= reachSq) return true;
    if (LengthSq(lab) < kEpsilon * kEpsilon) return false;
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - (hi - lo) * kInvPhi;
    float x2 = lo + (hi - lo) * kInvPhi;
    float f1 = LocalBoxDistanceSq(la + lab * x1, h);
    float f2 = LocalBoxDistanceSq(la + lab * x2, h);
    // 30 steps narrow the search to a millionth of the segment: micrometres for anything in a cafe.
    for (int k = 0; k < 30; ++k) {
        if (f1 <= reachSq || f2 <= reachSq) return true;
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - (hi - lo) * kInvPhi;
            f1 = LocalBoxDistanceSq(la + lab * x1, h);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + (hi - lo) * kInvPhi;
            f2 = LocalBoxDistanceSq(la + lab * x2, h);
        }
    }
    return f1 <= reachSq || f2 <= reachSq;
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1).
bool BoxesOverlap(const CollisionShape& A, const CollisionShape& B) {
    float R[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + kEpsilon;
        }
    }
    const Vector3 d = B.center - A.center;
    const float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    const Vector3& ea = A.halfExtents;
    const Vector3& eb = B.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Entry distance of a ray into a sphere, when the ray starts outside it.
bool RaySphere(const Vector3& o, const Vector3& dir, const Vector3& c, float r, float& t) {
    const Vector3 m = o - c;
    const float b = glm::dot(m, dir);
    const float cc = LengthSq(m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Entry distance of a ray into the side of the cylinder round a..b (caps excluded).
bool RayCylinderSide(const Vector3& o, const Vector3& dir, const Vector3& a, const Vector3& b, float r,
                     float& t) {
    const Vector3 ba = b - a;
    const Vector3 oa = o - a;
    const float baba = LengthSq(ba);
    const float bard = glm::dot(ba, dir);
    const float baoa = glm::dot(ba, oa);
    const float qa = baba - bard * bard;
    if (qa < kEpsilon * baba) return false;  // running along the axis: only the caps can be hit
    const float qb = baba * glm::dot(dir, oa) - baoa * bard;
    const float qc = baba * LengthSq(oa) - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h < 0.0f) return false;
    t = (-qb - std::sqrt(h)) / qa;
    const float y = baoa + t * bard;
    return t >= 0.0f && y >= 0.0f && y <= baba;
}

}  // namespace

CollisionShape CollisionShape::Box(const Vector3& center, const Quaternion& rotation,
                                   const Vector3& halfExtents) {
    CollisionShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes[0] = rotation * Vector3(1, 0, 0);
    s.axes[1] = rotation * Vector3(0, 1, 0);
    s.axes[2] = rotation * Vector3(0, 0, 1);
    s.halfExtents = glm::abs(halfExtents);
    s.a = s.b = center;
    s.radius = 0.0f;
    s.ComputeBounds();
    return s;
}

CollisionShape CollisionShape::Sphere(const Vector3& center, float radius) {
    CollisionShape s;
    s.kind = ShapeKind::Sphere;
    s.center = s.a = s.b = center;
    s.radius = std::abs(radius);
    s.halfExtents = Vector3(s.radius);
    s.ComputeBounds();
    return s;
}

CollisionShape CollisionShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    CollisionShape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::abs(radius);
    s.ComputeBounds();
    return s;
}

void CollisionShape::ComputeBounds() {
    if (kind == ShapeKind::Box) {
        Vector3 extent(0.0f);
        for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * halfExtents[i];
        boundsMin = center - extent;
        boundsMax = center + extent;
    } else {
        boundsMin = glm::min(a, b) - Vector3(radius);
        boundsMax = glm::max(a, b) + Vector3(radius);
    }
}

bool CollisionShape::BoundsOverlap(const CollisionShape& other) const {
    return boundsMin.x <= other.boundsMax.x && boundsMax.x >= other.boundsMin.x &&
           boundsMin.y <= other.boundsMax.y && boundsMax.y >= other.boundsMin.y &&
           boundsMin.z <= other.boundsMax.z && boundsMax.z >= other.boundsMin.z;
}

bool CollisionShape::Overlaps(const CollisionShape& other) const {
    if (!BoundsOverlap(other)) return false;
    const bool boxA = kind == ShapeKind::Box;
    const bool boxB = other.kind == ShapeKind::Box;
    if (boxA && boxB) return BoxesOverlap(*this, other);
    if (boxA) return SegmentNearBox(other.a, other.b, *this, other.radius * other.radius);
    if (boxB) return SegmentNearBox(a, b, other, radius * radius);
    const float reach = radius + other.radius;
    return SegmentSegmentDistanceSq(a, b, other.a, other.b) <= reach * reach;
}

bool CollisionShape::OverlapsSphere(const Vector3& sphereCenter, float sphereRadius) const {
    return Overlaps(Sphere(sphereCenter, sphereRadius));
}

Vector3 CollisionShape::ClosestPoint(const Vector3& p) const {
    if (kind == ShapeKind::Box) return ClosestOnBox(p, *this);
    const Vector3 q = ClosestOnSegment(p, a, b);
    const Vector3 away = p - q;
    const float d = std::sqrt(LengthSq(away));
    return d <= radius ? p : q + away * (radius / d);
}

bool CollisionShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             float& distance, Vector3& normal) const {
    float t = 0.0f;
    if (kind == ShapeKind::Box) {
        // Slabs in the box's own frame; the last slab entered gives the face.
        const Vector3 d = origin - center;
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int hitAxis = -1;
        float hitSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float o = glm::dot(d, axes[i]);
            const float v = glm::dot(direction, axes[i]);
            const float h = halfExtents[i];
            if (std::abs(v) < kEpsilon) {
                if (std::abs(o) > h) return false;
                continue;
            }
            float t1 = (-h - o) / v;
            float t2 = (h - o) / v;
            float sign = -1.0f;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            if (t1 > tmin) {
                tmin = t1;
                hitAxis = i;
                hitSign = sign;
            }
            tmax = std::min(tmax, t2);
        }
        // Behind, missed, inside, or too far.
        if (hitAxis < 0 || tmin > tmax || tmax < 0.0f || tmin < 0.0f || tmin > maxDistance) return false;
        distance = tmin;
        normal = axes[hitAxis] * hitSign;
        return true;
    }
    if (LengthSq(origin - ClosestOnSegment(origin, a, b)) < radius * radius) return false;
    bool hit = false;
    float best = maxDistance;
    if (RayCylinderSide(origin, direction, a, b, radius, t) && t <= best) {
        best = t;
        hit = true;
    }
    if (RaySphere(origin, direction, a, radius, t) && t <= best) {
        best = t;
        hit = true;
    }
    if (RaySphere(origin, direction, b, radius, t) && t <= best) {
        best = t;
        hit = true;
    }
    if (!hit) return false;
    distance = best;
    const Vector3 p = origin + direction * best;
    const Vector3 out = p - ClosestOnSegment(p, a, b);
    normal = LengthSq(out) > 0.0f ? glm::normalize(out) : -direction;
    return true;
}

}  // namespace lh
