// Turning a dial about its z axis.
#include "platform/anim/Spinner.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(Spinner)

void Spinner::Describe(TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Method("Angle", &Spinner::Angle)
        .Method("SetAngle", &Spinner::SetAngle);
}

float Spinner::Normalize(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a tiny negative number plus 360 can round up to 360 itself.
    return a >= 360.0f ? 0.0f : a;
}

void Spinner::Update() {
    SetAngle(Angle() + degreesPerSecond * GetTime().deltaTime);
}

float Spinner::Angle() const {
    return AngleOf(GameObject());
}

float Spinner::AngleOf(const SceneObject& object) {
    const Quaternion q = object.LocalRotation();
    // The turn about z of a rotation that turns about z only (a dial in its own plane).
    return Normalize(glm::degrees(2.0f * std::atan2(q.z, q.w)));
}

void Spinner::SetAngle(float degrees) {
    GameObject().SetLocalRotation(glm::angleAxis(glm::radians(Normalize(degrees)), Vector3(0, 0, 1)));
}

}  // namespace lh
