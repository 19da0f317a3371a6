// Render primitives: the shape names scene files use, and the field listing.
#include "platform/scene/Renderable.h"

#include <array>
#include <string>

#include "platform/core/TypeBuilder.h"

namespace lh {

namespace {
constexpr std::array<const char*, 5> kShapeNames = {"Box", "Cylinder", "Capsule", "Sphere", "Plane"};
}

namespace detail {
// Shapes read by name in scene files, so content stays readable; the number still works.
template <>
struct FieldTraits<RenderShape> {
    static constexpr FieldKind kKind = FieldKind::Enum;
    static Value Get(RenderShape v) { return static_cast<int>(v); }
    static bool Set(RenderShape& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_string()) {
            const auto name = j.get<std::string>();
            for (std::size_t k = 0; k < kShapeNames.size(); ++k) {
                if (name == kShapeNames[k]) {
                    out = static_cast<RenderShape>(k);
                    return true;
                }
            }
            ctx.error = "unknown shape '" + name + "' (Box, Cylinder, Capsule, Sphere or Plane)";
            return false;
        }
        int v = 0;
        if (!FieldTraits<int>::Set(v, j, ctx)) return false;
        if (v < 0 || v >= static_cast<int>(kShapeNames.size()))
            return ctx.error = "shape number out of range 0..4", false;
        out = static_cast<RenderShape>(v);
        return true;
    }
};
}  // namespace detail

LH_DEFINE_COMPONENT(Renderable)

const char* Renderable::ShapeName(RenderShape shape) {
    const auto k = static_cast<std::size_t>(shape);
    return k < kShapeNames.size() ? kShapeNames[k] : "";
}

void Renderable::Describe(TypeBuilder<Renderable>& t) {
    t.Field("shape", &Renderable::shape).Field("size", &Renderable::size).Field("color", &Renderable::color);
    t.Field("model", &Renderable::model).Field("material", &Renderable::material);
}

}  // namespace lh
