// Resolving the ends of a line.
#include "platform/ui/LineBetween.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(LineBetween)

void LineBetween::Describe(TypeBuilder<LineBetween>& t) {
    t.Field("_start", &LineBetween::_start)
        .Field("_end", &LineBetween::_end)
        .Field("startPoint", &LineBetween::startPoint)
        .Field("endPoint", &LineBetween::endPoint)
        .Field("color", &LineBetween::color)
        .Field("width", &LineBetween::width);
}

void LineBetween::SetPoints(const Vector3& start, const Vector3& end) {
    _start.Reset();
    _end.Reset();
    startPoint = start;
    endPoint = end;
}

void LineBetween::SetEnds(SceneObject* start, SceneObject* end) {
    _start = start;
    _end = end;
}

Vector3 LineBetween::StartPosition() const {
    const SceneObject* o = _start.Get();
    return o != nullptr ? o->Position() : startPoint;
}

Vector3 LineBetween::EndPosition() const {
    const SceneObject* o = _end.Get();
    return o != nullptr ? o->Position() : endPoint;
}

}  // namespace lh
