// The listing of world texts.
#include "platform/ui/Text3D.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(Text3D)

void Text3D::Describe(TypeBuilder<Text3D>& t) {
    t.Field("text", &Text3D::text)
        .Field("color", &Text3D::color)
        .Field("size", &Text3D::size)
        .Method("SetText", &Text3D::SetText);
}

}  // namespace lh
