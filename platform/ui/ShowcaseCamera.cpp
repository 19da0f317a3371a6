// Aiming the showcase camera.
#include "platform/ui/ShowcaseCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(ShowcaseCamera)

void ShowcaseCamera::Describe(TypeBuilder<ShowcaseCamera>& t) {
    t.State("lookAt", &ShowcaseCamera::lookAt)
        .Field("fieldOfView", &ShowcaseCamera::fieldOfView)
        .Method("IsShowing", &ShowcaseCamera::IsShowing)
        .Method("AimAhead", &ShowcaseCamera::AimAhead);
}

void ShowcaseCamera::Aim(const Vector3& worldPoint) {
    GameObject().LookAt(worldPoint);
    lookAt = worldPoint;
}

void ShowcaseCamera::AimAhead() {
    const SceneObject& self = GameObject();
    lookAt = self.Position() + self.Forward();
}

}  // namespace lh
