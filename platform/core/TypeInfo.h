// Reflection for components: the one listing of each component's fields and named methods, which
// serves the scene loader, scripts, button bindings, delayed calls and the debug inspector alike.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Value.h"

namespace lh {

class Component;
class SceneObject;
class TypeInfo;
class Routine;

// What a field holds, as the loader and scripts see it.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector,
    Rotation,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    List
};

// Resolves object paths while fields are read from a file, and collects the first error.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // The object at a path ("A/B", "A/B:Type"), or null with the error set.
    virtual Object* Resolve(std::string_view path, const TypeInfo* wanted) = 0;
    std::string error;
};

// Maps references into a copied subtree onto the copy (object templates and pools).
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual Object* Remap(Object* source) const = 0;
};

// One listed field of a component type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  // for lists
    // Run-time state: scripts and the inspector read it (and a script's test set-up may write it), but a
    // scene file can't set it. Everything else is configuration.
    bool state = false;
    const TypeInfo& (*refType)() =
        nullptr;  // for component references; a function, as types may refer to themselves
    std::function<Value(const Component&)> get;
    std::function<std::vector<Value>(const Component&)> getList;  // lists only
    std::function<bool(Component&, const nlohmann::json&, FieldContext&)> set;
    std::function<void(const Component& source, Component& target, const RefRemap&)> copy;
};

// One method that may be called by name, with its argument count.
struct MethodInfo {
    std::string name;
    int arity = 0;
    // Calls the method; returns false with `error` set when arguments don't fit.
    std::function<bool(Component&, std::span<const Value>, Value& result, std::string& error)> call;
};

// Everything known about one component type.
class TypeInfo {
  public:
    std::string name;
    const TypeInfo* base = nullptr;
    int index = 0;  // dense, for per-type indexes
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Whether the class (or a base between it and Component) has its own Update or OnTriggerStay: the
    // world steps only the components that do, and the trigger pass tells a pair's stay only to them.
    bool updates = false;
    bool hearsTriggerStay = false;
    // Whether the class has trigger hooks (OnTriggerEnter, Stay or Exit), its own or a base's, and the
    // tags of the objects whose colliders they act on (TypeBuilder::HearsTriggersFrom); none listed is
    // every tag. The trigger pass watches a pair only where one side hears the other's tag.
    bool hearsTriggers = false;
    std::vector<std::string> triggerTags;

    // The field of that name on this type or a base type.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // The method of that name (any argument count when arity < 0) on this type or a base type.
    const MethodInfo* FindMethod(std::string_view methodName, int arity = -1) const;
    // True for this type and every type derived from it.
    bool IsA(const TypeInfo& other) const;
    // How many types exist so far (index bound).
    static int Count();
    static int NextIndex();
};

template <class T>
class TypeBuilder;

// The type information of a component class.
template <class T>
const TypeInfo& TypeOf() {
    return T::StaticType();
}

// All component types a scene file may name, by name.
class TypeRegistry {
  public:
    void Add(const TypeInfo& type) { _byName[type.name] = &type; }
    template <class T>
    void Add() {
        Add(TypeOf<T>());
    }
    const TypeInfo* Find(std::string_view name) const {
        auto it = _byName.find(std::string(name));
        return it == _byName.end() ? nullptr : it->second;
    }
    const std::unordered_map<std::string, const TypeInfo*>& All() const { return _byName; }

  private:
    std::unordered_map<std::string, const TypeInfo*> _byName;
};

}  // namespace lh

// Declares a component class to the reflection: put it first in the class body. The class's .cpp
// file holds LH_DEFINE_COMPONENT(Type) and `static void Describe(TypeBuilder<Type>&)` when it lists
// fields or methods.
#define LH_COMPONENT(Type, BaseClass)               \
  public:                                           \
    using BaseType = BaseClass;                     \
    static constexpr const char* kTypeName = #Type; \
    static const ::lh::TypeInfo& StaticType();      \
    const ::lh::TypeInfo& GetType() const override; \
                                                    \
  private:
