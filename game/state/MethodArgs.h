// Lets game methods that take a position or a scene object be listed for calls by name. Include this
// instead of TypeBuilder.h in a .cpp whose Describe lists such a method.
#pragma once

#include <optional>
#include <type_traits>

#include "platform/core/TypeBuilder.h"

namespace lh::detail {

// A position argument: a vector value as it is.
template <>
struct ArgFrom<Vector3> {
    static std::optional<Vector3> From(const Value& v) {
        if (const Vector3* p = std::get_if<Vector3>(&v)) return *p;
        return std::nullopt;
    }
};

// A scene object or component argument: a reference value of the right kind, or nothing for "none".
template <class T>
requires std::is_base_of_v<Object, T>
struct ArgFrom<T*> {
    static std::optional<T*> From(const Value& v) {
        if (std::holds_alternative<std::monostate>(v)) return static_cast<T*>(nullptr);
        const Ref<Object>* r = std::get_if<Ref<Object>>(&v);
        if (r == nullptr) return std::nullopt;
        if (r->Get() == nullptr) return static_cast<T*>(nullptr);
        if (auto* exact = dynamic_cast<T*>(r->Get())) return exact;
        // A component given where its object is wanted, or the other way round.
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto* c = dynamic_cast<Component*>(r->Get())) return &c->GameObject();
        }
        return std::nullopt;
    }
};

}  // namespace lh::detail
