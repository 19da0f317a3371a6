// The scene camera's projection.
#include "platform/ui/SceneCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(SceneCamera)

namespace {

// Half the view's height at one metre in front of the camera.
float HalfHeightPerMetre(float fieldOfView) {
    return std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
}

float Aspect(const Vector2& viewport) {
    return std::max(viewport.x, 1.0f) / std::max(viewport.y, 1.0f);
}

}  // namespace

void SceneCamera::Describe(TypeBuilder<SceneCamera>& t) {
    t.Field("fieldOfView", &SceneCamera::fieldOfView).Field("nearClip", &SceneCamera::nearClip);
}

Vector3 SceneCamera::WorldToScreenPoint(const Vector3& world, const Vector2& viewport) const {
    const SceneObject& o = GameObject();
    const Quaternion r = o.Rotation();
    const Vector3 d = world - o.Position();
    const float x = glm::dot(d, r * Vector3(1, 0, 0));
    const float y = glm::dot(d, r * Vector3(0, 1, 0));
    const float z = glm::dot(d, r * Vector3(0, 0, 1));
    if (z <= 0.0f) return Vector3(0.0f, 0.0f, z);
    const float half = HalfHeightPerMetre(fieldOfView) * z;
    const float ndcX = x / (half * Aspect(viewport));
    const float ndcY = y / half;
    return Vector3((ndcX * 0.5f + 0.5f) * viewport.x, (0.5f - ndcY * 0.5f) * viewport.y, z);
}

Vector3 SceneCamera::ScreenToWorldPoint(const Vector3& screen, const Vector2& viewport) const {
    const SceneObject& o = GameObject();
    const Quaternion r = o.Rotation();
    const float ndcX = screen.x / std::max(viewport.x, 1.0f) * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / std::max(viewport.y, 1.0f) * 2.0f;
    const float half = HalfHeightPerMetre(fieldOfView) * screen.z;
    return o.Position() + r * Vector3(ndcX * half * Aspect(viewport), ndcY * half, screen.z);
}

float SceneCamera::WorldPerPixel(float depth, const Vector2& viewport) const {
    return 2.0f * HalfHeightPerMetre(fieldOfView) * depth / std::max(viewport.y, 1.0f);
}

}  // namespace lh
