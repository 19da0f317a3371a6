// Text forms of loosely typed values.
#include "platform/core/Value.h"

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace lh {

namespace {
std::string FloatText(float f) {
    // Shortest text that reads back as the same float, so scripts can compare exactly.
    return fmt::format("{}", f);
}
}  // namespace

std::string ToText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vector3& v) const {
            return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
        }
        std::string operator()(const Color& c) const {
            return "(" + FloatText(c.r) + ", " + FloatText(c.g) + ", " + FloatText(c.b) + ", " +
                   FloatText(c.a) + ")";
        }
        std::string operator()(const Ref<Object>& r) const {
            Object* o = r.Get();
            if (o == nullptr) return "absent";
            if (auto* so = dynamic_cast<SceneObject*>(o)) return so->Path();
            if (auto* c = dynamic_cast<Component*>(o))
                return c->GameObject().Path() + ":" + c->GetType().name;
            return "object";
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace lh
