// A straight line drawn between two points: the wires of the wiring puzzle, cables between machines.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

class SceneObject;

// A line between two ends. Each end follows an object when one is set and still exists, and
// otherwise sits at a fixed world point, so a wire can run from a socket to wherever the pointer
// drags its loose end.
class LineBetween : public Component {
    LH_COMPONENT(LineBetween, Component)
  public:
    Ref<SceneObject> _start;
    Ref<SceneObject> _end;
    Vector3 startPoint{0.0f};  // world position of the start when `_start` is empty
    Vector3 endPoint{0.0f};    // world position of the end when `_end` is empty
    Color color;
    float width = 0.05f;  // world units

    static void Describe(TypeBuilder<LineBetween>& t);

    // Puts both ends at fixed world points, letting go of any objects they followed.
    void SetPoints(const Vector3& start, const Vector3& end);
    // Makes the ends follow two objects (null leaves that end at its fixed point).
    void SetEnds(SceneObject* start, SceneObject* end);
    // Where the line starts and ends now, in world space.
    Vector3 StartPosition() const;
    Vector3 EndPosition() const;
};

}  // namespace lh
