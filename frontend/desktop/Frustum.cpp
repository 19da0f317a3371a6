// Builds the view frustum's planes from the view-projection matrix and tests instances against them.
#include "frontend/desktop/Frustum.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace lh {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Each clip-space bound (-w <= x <= w and so on) is a plane in world space: the matrix's last row
    // plus or minus one of the others.
    const auto row = [&](int i) {
        return glm::vec4{viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                         viewProjection[3][i]};
    };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[static_cast<std::size_t>(axis * 2)] = w + row(axis);
        _planes[static_cast<std::size_t>(axis * 2 + 1)] = w - row(axis);
    }
    for (glm::vec4& plane : _planes) plane /= glm::length(glm::vec3(plane));
}

float Frustum::BoundingRadius(Shape shape) {
    switch (shape) {
        case Shape::Box:
            return 0.8661f;  // half the diagonal of the unit cube
        case Shape::Cylinder:
            return 1.1181f;  // from the centre to a rim
        case Shape::Capsule:
            return 1.0f;  // to the tip of either end
        case Shape::Sphere:
            return 0.5f;
        case Shape::Plane:
            return 7.0711f;  // to a corner of the 10 x 10 square
    }
    return 0.0f;
}

bool Frustum::Sees(const DrawInstance& instance) const {
    const glm::mat4& m = instance.model;
    const glm::vec3 centre{m[3]};
    const float stretch =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float own =
        instance.boundingRadius > 0.0f ? instance.boundingRadius : BoundingRadius(instance.shape);
    const float radius = own * stretch;
    for (const glm::vec4& plane : _planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace lh
