// Builds a component type's listing from member pointers: include it in the .cpp that describes a
// component's fields and named methods.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

namespace detail {

template <class M, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static Value Get(bool v) { return v; }
    static bool Set(bool& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number_integer())
            out = j.get<long long>() != 0;
        else
            return ctx.error = "expected true or false", false;
        return true;
    }
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static Value Get(int v) { return v; }
    static bool Set(int& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_number_integer()) {
            const auto v = j.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) return ctx.error = "whole number out of range", false;
            out = static_cast<int>(v);
            return true;
        }
        if (j.is_number_float()) {
            const double v = j.get<double>();
            if (v == static_cast<double>(static_cast<long long>(v)) && v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<int>(v);
                return true;
            }
        }
        return ctx.error = "expected a whole number", false;
    }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static Value Get(float v) { return v; }
    static bool Set(float& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_number()) return ctx.error = "expected a number", false;
        out = j.get<float>();
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static Value Get(const std::string& v) { return v; }
    static bool Set(std::string& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_string()) return ctx.error = "expected a text", false;
        out = j.get<std::string>();
        return true;
    }
};

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& count);

template <>
struct FieldTraits<Vector3> {
    static constexpr FieldKind kKind = FieldKind::Vector;
    static Value Get(const Vector3& v) { return v; }
    static bool Set(Vector3& out, const nlohmann::json& j, FieldContext& ctx) {
        float f[3] = {0, 0, 0};
        std::size_t n = 0;
        if (!ReadFloats(j, f, 3, 3, n)) return ctx.error = "expected [x, y, z]", false;
        out = Vector3(f[0], f[1], f[2]);
        return true;
    }
};

template <>
struct FieldTraits<Quaternion> {
    static constexpr FieldKind kKind = FieldKind::Rotation;
    static Value Get(const Quaternion& q) { return ToEulerDegrees(q); }
    static bool Set(Quaternion& out, const nlohmann::json& j, FieldContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        std::size_t n = 0;
        if (!ReadFloats(j, f, 3, 4, n)) return ctx.error = "expected Euler degrees [x, y, z]", false;
        out = n == 3 ? EulerDegrees(Vector3(f[0], f[1], f[2])) : Quaternion(f[3], f[0], f[1], f[2]);
        return true;
    }
};

bool ParseColor(const nlohmann::json& j, Color& out);

template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static Value Get(const Color& c) { return c; }
    static bool Set(Color& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!ParseColor(j, out)) return ctx.error = "expected a colour \"#rrggbb\" or [r, g, b(, a)]", false;
        return true;
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kKind = FieldKind::Enum;
    static Value Get(E v) { return static_cast<int>(v); }
    static bool Set(E& out, const nlohmann::json& j, FieldContext& ctx) {
        int v = 0;
        if (!FieldTraits<int>::Set(v, j, ctx)) return false;
        out = static_cast<E>(v);
        return true;
    }
};

// A watched field (Watched.h) lists, reads and loads as the value it wraps; its writes are counted.
template <class W>
struct FieldTraits<W, std::void_t<typename W::WrappedType>> {
    using Inner = FieldTraits<typename W::WrappedType>;
    static constexpr FieldKind kKind = Inner::kKind;
    static Value Get(const W& w) { return Inner::Get(w.Get()); }
    static bool Set(W& out, const nlohmann::json& j, FieldContext& ctx) {
        typename W::WrappedType v = out.Get();
        if (!Inner::Set(v, j, ctx)) return false;
        out = v;
        return true;
    }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kKind = FieldKind::ObjectRef;
    static Value Get(const Ref<SceneObject>& r) { return Ref<Object>(r.Get()); }
    static bool Set(Ref<SceneObject>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) return out.Reset(), true;
        if (!j.is_string()) return ctx.error = "expected an object path", false;
        Object* o = ctx.Resolve(j.get<std::string>(), nullptr);
        auto* so = dynamic_cast<SceneObject*>(o);
        if (so == nullptr) {
            if (auto* c = dynamic_cast<Component*>(o)) so = &c->GameObject();
        }
        if (so == nullptr) return ctx.error.empty() ? (ctx.error = "no such object", false) : false;
        out = so;
        return true;
    }
    static void Copy(Ref<SceneObject>& dst, const Ref<SceneObject>& src, const RefRemap& remap) {
        dst = static_cast<SceneObject*>(remap.Remap(src.Get()));
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
    static Value Get(const Ref<C>& r) { return Ref<Object>(r.Get()); }
    static bool Set(Ref<C>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) return out.Reset(), true;
        if (!j.is_string()) return ctx.error = "expected a component path", false;
        Object* o = ctx.Resolve(j.get<std::string>(), &TypeOf<C>());
        auto* c = dynamic_cast<C*>(o);
        if (c == nullptr) {
            if (ctx.error.empty()) ctx.error = std::string("no ") + C::kTypeName + " at that path";
            return false;
        }
        out = c;
        return true;
    }
    static void Copy(Ref<C>& dst, const Ref<C>& src, const RefRemap& remap) {
        dst = static_cast<C*>(remap.Remap(src.Get()));
    }
};

bool ReadBindingArgument(const nlohmann::json& j, Value& out);

template <>
struct FieldTraits<Binding> {
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
    static Value Get(const Binding& b) { return b.method; }
    static bool Set(Binding& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
            return ctx.error = "expected {\"target\": \"Path:Type\", \"method\": \"Name\"(, \"arg\": …)}",
                   false;
        if (!j["target"].is_string()) return ctx.error = "binding target must be a path", false;
        auto* c =
            dynamic_cast<Component*>(ctx.Resolve(j["target"].get<std::string>(), &Component::StaticType()));
        if (c == nullptr) return ctx.error.empty() ? (ctx.error = "binding target not found", false) : false;
        out.method = j["method"].get<std::string>();
        if (c->GetType().FindMethod(out.method) == nullptr)
            return ctx.error = "no method " + out.method + " on " + c->GetType().name, false;
        out.target = c;
        out.argument = Value();
        if (auto it = j.find("arg"); it != j.end() && !ReadBindingArgument(*it, out.argument))
            return ctx.error = "binding argument must be a number, true/false or a text", false;
        return true;
    }
    static void Copy(Binding& dst, const Binding& src, const RefRemap& remap) {
        dst.method = src.method;
        dst.argument = src.argument;
        dst.target = static_cast<Component*>(remap.Remap(src.target.Get()));
    }
};

template <class M>
concept HasRemapCopy = requires(M& d, const M& s, const RefRemap& r) {
    FieldTraits<M>::Copy(d, s, r);
};

template <class M>
void CopyField(M& dst, const M& src, const RefRemap& remap) {
    if constexpr (HasRemapCopy<M>)
        FieldTraits<M>::Copy(dst, src, remap);
    else
        dst = src;
}

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr FieldKind kElementKind = FieldTraits<E>::kKind;
    static Value Get(const std::vector<E>& v) { return static_cast<int>(v.size()); }
    static bool Set(std::vector<E>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) return ctx.error = "expected a list", false;
        std::vector<E> items(j.size());
        for (std::size_t k = 0; k < j.size(); ++k) {
            if (!FieldTraits<E>::Set(items[k], j[k], ctx)) {
                ctx.error = "item " + std::to_string(k) + ": " + ctx.error;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const RefRemap& remap) {
        dst.resize(src.size());
        for (std::size_t k = 0; k < src.size(); ++k) CopyField(dst[k], src[k], remap);
    }
};

template <class A>
struct ArgFrom;
template <>
struct ArgFrom<int> {
    static std::optional<int> From(const Value& v) {
        if (const int* i = std::get_if<int>(&v)) return *i;
        if (const float* f = std::get_if<float>(&v)) return static_cast<int>(*f);
        if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        return std::nullopt;
    }
};
template <>
struct ArgFrom<float> {
    static std::optional<float> From(const Value& v) {
        if (const float* f = std::get_if<float>(&v)) return *f;
        if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return std::nullopt;
    }
};
template <>
struct ArgFrom<bool> {
    static std::optional<bool> From(const Value& v) {
        if (const bool* b = std::get_if<bool>(&v)) return *b;
        if (const int* i = std::get_if<int>(&v)) return *i != 0;
        return std::nullopt;
    }
};
template <>
struct ArgFrom<std::string> {
    static std::optional<std::string> From(const Value& v) {
        if (const std::string* s = std::get_if<std::string>(&v)) return *s;
        return ToText(v);
    }
};
template <>
struct ArgFrom<std::string_view> {
    static std::optional<std::string_view> From(const Value& v) {
        if (const std::string* s = std::get_if<std::string>(&v)) return std::string_view(*s);
        return std::nullopt;
    }
};
template <class E>
requires std::is_enum_v<E>
struct ArgFrom<E> {
    static std::optional<E> From(const Value& v) {
        auto i = ArgFrom<int>::From(v);
        if (!i) return std::nullopt;
        return static_cast<E>(*i);
    }
};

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

template <class R>
Value ResultValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, std::string>)
        return Value(std::forward<R>(r));
    else if constexpr (std::is_enum_v<D>)
        return Value(static_cast<int>(r));
    else
        return Value();
}

template <class T, class R, class... A, std::size_t... I, class F>
bool CallWithArgs(T& self, F fn, std::span<const Value> args, Value& result, std::string& error,
                  const std::string& name, std::index_sequence<I...>) {
    (void)args;
    std::tuple<std::optional<std::decay_t<A>>...> converted{ArgFrom<std::decay_t<A>>::From(args[I])...};
    bool ok = true;
    std::size_t bad = 0;
    ((std::get<I>(converted).has_value() ? void() : (ok = false, bad = I, void())), ...);
    if (!ok) {
        error = "argument " + std::to_string(bad + 1) + " of " + name + " has the wrong type";
        return false;
    }
    if constexpr (std::is_same_v<R, void>) {
        (self.*fn)(*std::get<I>(converted)...);
    } else if constexpr (std::is_same_v<R, Routine>) {
        self.StartCoroutine(name, (self.*fn)(*std::get<I>(converted)...));
    } else {
        result = ResultValue((self.*fn)(*std::get<I>(converted)...));
    }
    return true;
}

}  // namespace detail

// Collects the listing of component type T.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Lists a configuration field under its scene-file name.
    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        using Tr = detail::FieldTraits<M>;
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kKind;
        if constexpr (Tr::kKind == FieldKind::List) f.elementKind = Tr::kElementKind;
        if constexpr (Tr::kKind == FieldKind::ComponentRef) f.refType = &TypeOf<typename RefTarget<M>::Type>;
        f.get = [member](const Component& c) { return Tr::Get(static_cast<const T&>(c).*member); };
        if constexpr (Tr::kKind == FieldKind::List) {
            f.getList = [member](const Component& c) {
                std::vector<Value> out;
                for (const auto& e : static_cast<const T&>(c).*member)
                    out.push_back(detail::FieldTraits<std::decay_t<decltype(e)>>::Get(e));
                return out;
            };
        }
        f.set = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            return Tr::Set(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](const Component& src, Component& dst, const RefRemap& remap) {
            detail::CopyField(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // Lists a field the component keeps at run time: readable by scripts and the inspector, refused by
    // the scene loader.
    template <class M>
    TypeBuilder& State(const char* name, M T::*member) {
        Field(name, member);
        _info.fields.back().state = true;
        return *this;
    }

    // Says that the class's trigger hooks, its own and those it inherits, act only on colliders of
    // objects with one of these tags (they return at once for any other), so the trigger pass need not
    // watch the rest. A class with hooks that says nothing hears every tag.
    TypeBuilder& HearsTriggersFrom(std::initializer_list<const char*> tags) {
        _info.triggerTags.assign(tags.begin(), tags.end());
        return *this;
    }

    // Lists a method that may be called by name (delayed calls, buttons, scripts).
    template <class R, class... A>
    TypeBuilder& Method(const char* name, R (T::*fn)(A...)) {
        return AddMethod<R, A...>(name, fn);
    }
    template <class R, class... A>
    TypeBuilder& Method(const char* name, R (T::*fn)(A...) const) {
        return AddMethod<R, A...>(name, fn);
    }

  private:
    template <class M>
    struct RefTarget;
    template <class C>
    struct RefTarget<Ref<C>> {
        using Type = C;
    };

    template <class R, class... A, class F>
    TypeBuilder& AddMethod(const char* name, F fn) {
        MethodInfo m;
        m.name = name;
        m.arity = static_cast<int>(sizeof...(A));
        std::string methodName = name;
        m.call = [fn, methodName](Component& c, std::span<const Value> args, Value& result,
                                  std::string& error) {
            if (args.size() != sizeof...(A)) {
                error = methodName + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                        std::to_string(args.size());
                return false;
            }
            return detail::CallWithArgs<T, R, A...>(static_cast<T&>(c), fn, args, result, error, methodName,
                                                    std::index_sequence_for<A...>{});
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& _info;
};

namespace detail {

template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <class T>
std::unique_ptr<Component> Create() {
    return std::make_unique<T>();
}

template <class T>
TypeInfo BuildType() {
    TypeInfo info;
    info.name = T::kTypeName;
    info.index = TypeInfo::NextIndex();
    if constexpr (!std::is_same_v<typename T::BaseType, void>) info.base = &TypeOf<typename T::BaseType>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) info.create = &Create<T>;
    // A hook nobody overrode is still Component's own; one a class hides from the world (private) fails
    // to compile here rather than go unstepped.
    info.updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.hearsTriggerStay = !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    using Hook = void (Component::*)(Collider&);
    info.hearsTriggers = info.hearsTriggerStay || !std::is_same_v<decltype(&T::OnTriggerEnter), Hook> ||
                         !std::is_same_v<decltype(&T::OnTriggerExit), Hook>;
    // A class that adds no hooks of its own hears what its base hears, unless it says otherwise.
    if constexpr (!std::is_same_v<typename T::BaseType, void>) {
        using B = typename T::BaseType;
        if constexpr (std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&B::OnTriggerEnter)> &&
                      std::is_same_v<decltype(&T::OnTriggerStay), decltype(&B::OnTriggerStay)> &&
                      std::is_same_v<decltype(&T::OnTriggerExit), decltype(&B::OnTriggerExit)>)
            info.triggerTags = TypeOf<B>().triggerTags;
    }
    if constexpr (Describable<T>) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

}  // namespace detail

}  // namespace lh

// Defines the reflection of a component class declared with LH_COMPONENT (inside namespace lh).
#define LH_DEFINE_COMPONENT(Type)                                           \
    const ::lh::TypeInfo& Type::StaticType() {                              \
        static const ::lh::TypeInfo info = ::lh::detail::BuildType<Type>(); \
        return info;                                                        \
    }                                                                       \
    const ::lh::TypeInfo& Type::GetType() const {                           \
        return StaticType();                                                \
    }
