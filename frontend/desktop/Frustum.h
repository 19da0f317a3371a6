// The camera's view volume as six planes, for skipping instances that can't be seen.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "frontend/desktop/DrawList.h"

namespace lh {

// What the camera sees this frame. Each instance is tested by a sphere around its shape, which is
// cheap and never drops something visible; a few just-outside instances still get drawn.
class Frustum {
  public:
    // The volume a view-projection matrix maps into clip space.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the instance lies wholly outside the view.
    bool Sees(const DrawInstance& instance) const;

    // Radius of the sphere around each unit shape (sizes as in DrawList.h).
    static float BoundingRadius(Shape shape);

  private:
    std::array<glm::vec4, 6> _planes{};
};

}  // namespace lh
