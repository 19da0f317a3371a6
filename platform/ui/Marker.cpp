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
        .Field("ring", &Marker::ring)
        .Field("ringColor", &Marker::ringColor);
}

void Marker::Show(std::string value, const Color& tint) {
    text = std::move(value);
    color = tint;
}

}  // namespace lh
