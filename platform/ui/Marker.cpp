// The listing of markers.
#include "platform/ui/Marker.h"

#include <utility>

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(Marker)

void Marker::Describe(TypeBuilder<Marker>& t) {
    t.Field("text", &Marker::text)
        .Field("color", &Marker::color)
        .Field("height", &Marker::height)
        .Field("over", &Marker::over)
        .Field("ring", &Marker::ring)
        .Field("reach", &Marker::reach)
        .Field("ringColor", &Marker::ringColor);
}

void Marker::Show(std::string value, const Color& tint, float seenFrom) {
    text = std::move(value);
    color = tint;
    reach = seenFrom;
}

}  // namespace lh
