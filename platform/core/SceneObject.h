// A scene object: name, tag, active flag, transform within a parent, and its components.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

class World;

// One object in a scene. Its transform is local to its parent; world values are derived on demand.
class alignas(64) SceneObject : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    // True when this object and every parent are active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates; components become live or not at once.
    void SetActive(bool active);

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { Assign(_localPosition, p); }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { Assign(_localRotation, q); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { Assign(_localScale, s); }
    Vector3 LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    // Changes whenever the object's place in the world may have: its own transform, a parent's, or the
    // parent itself. Watchers (the physics world) compare it instead of walking the chain each frame. A
    // value written over itself is no change.
    std::uint64_t TransformStamp() const { return _transformStamp; }
    // The physics world's note of where it keeps this object's colliders: the first of their slots (it
    // links the rest), or kNoColliderSlot. A moved object's colliders are then found without reading
    // each of its components; and while it has some, the world lists the object whenever its transform
    // stamp changes (World::MovedObjects).
    static constexpr std::uint32_t kNoColliderSlot = ~std::uint32_t{0};
    std::uint32_t ColliderSlot() const { return _colliderSlot; }
    void SetColliderSlot(std::uint32_t slot) { _colliderSlot = slot; }
    // For the trigger pass, in the world's bits for tags (World::TagBit): the object's tag, and the tags
    // its components' trigger hooks act on (TypeInfo::triggerTags; every bit when one hears any tag).
    // Two objects' colliders are watched as a pair only where one side hears the other's tag.
    std::uint64_t TagBit() const { return _tagBit; }
    std::uint64_t HearsTags() const { return _hearsTags; }

    // World-space position, rotation and scale.
    Vector3 Position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    // Both at once: the same as SetPosition then SetRotation, in one move.
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    // Turns the object so that its forward axis points at a world position.
    void LookAt(const Vector3& worldPoint);
    Matrix4 LocalToWorld() const;
    Matrix4 LocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    SceneObject* Parent() const { return _parent; }
    // Moves under a new parent (null = a root); keeps the world pose when asked.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* Child(int index) const;
    int SiblingIndex() const;
    // The descendant at a relative path of names joined by "/", or null.
    SceneObject* Find(std::string_view path) const;
    // The names from the root down to this object, joined by "/".
    std::string Path() const;
    SceneObject& Root();
    // True when `ancestor` is this object or one of its parents.
    bool IsChildOf(const SceneObject& ancestor) const;

    // Adds a component of type T; it wakes at once when the object is active.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(TypeOf<T>()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(TypeOf<T>()));
    }
    Component* GetComponentInParent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(TypeOf<T>(), includeInactive,
                          [&](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // How many of its components have a use for being told, every frame, that a trigger still overlaps.
    int TriggerStayListeners() const { return _stayListeners; }

    World& GetWorld() const { return *_world; }
    // The scene this object belongs to (its root's), for unloading.
    int SceneId() const;

  private:
    friend class World;
    template <class F>
    void CollectInChildren(const TypeInfo& type, bool includeInactive, F&& add) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (c->GetType().IsA(type) && c->IsAlive()) add(c.get());
        }
        for (SceneObject* child : _children) child->CollectInChildren(type, includeInactive, add);
    }
    void RefreshActive(bool parentActive);
    // Bitwise, so that writing the same value every frame (a seated customer) moves nothing.
    template <class T>
    static bool Same(const T& field, const T& value) {
        return std::memcmp(&field, &value, sizeof(T)) == 0;
    }
    template <class T>
    void Assign(T& field, const T& value) {
        if (Same(field, value)) return;
        field = value;
        Moved();
    }
    // The local values that put the object at a world position or rotation under its parent.
    Vector3 LocalPositionFor(const Vector3& worldPosition) const;
    Quaternion LocalRotationFor(const Quaternion& worldRotation) const;
    // Gives this object and everything under it a new transform stamp.
    void Moved();
    void StampTree(std::uint64_t stamp);
    // The world matrix, its inverse and the world rotation and scale, kept from when they were last
    // asked for.
    const Matrix4& WorldMatrix() const;
    const Matrix4& WorldInverse() const;
    const Quaternion& WorldRotation() const;
    const Vector3& WorldScale() const;

    // What a move writes on every object under the one moved (StampTree), and what the trigger pass and
    // the components' checks read each frame: in the object's first cache line, after Object's own.
    World* _world;
    std::uint64_t _transformStamp = 0;
    std::vector<SceneObject*> _children;
    std::uint32_t _colliderSlot = kNoColliderSlot;
    bool _movedListed = false;  // in the world's list of objects with colliders that moved
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    // The transform and what the trigger pass reads with it, in the next.
    SceneObject* _parent = nullptr;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
    std::uint64_t _tagBit = 0;     // World::TagBit of _tag
    std::uint64_t _hearsTags = 0;  // the union of the registered components' tags heard (HearsTags)
    std::string _name;
    std::string _tag = "Untagged";
    bool _batchNew = false;  // made in the open load batch, not woken yet
    int _scene = 0;          // meaningful on roots
    std::size_t _slot = 0;
    int _stayListeners = 0;  // registered components that hear stays (Component::HearsTriggerStay)
    std::vector<std::unique_ptr<Component>> _components;
    // World values are asked for far more often than transforms change (a parent's matrix for every
    // child placed under it, a collider's pose every frame): each is kept with the stamp it was worked
    // out at, and holds while the object's stamp still reads so. Stamps start at 1, so 0 is "never".
    // The stamps, rotation and scale share a cache line; each matrix has one of its own.
    struct alignas(64) WorldValues {
        std::uint64_t matrixAt = 0;
        std::uint64_t inverseAt = 0;
        std::uint64_t rotationAt = 0;
        std::uint64_t scaleAt = 0;
        Quaternion rotation = IdentityRotation();
        Vector3 scale{1.0f};
        alignas(64) Matrix4 matrix{1.0f};
        Matrix4 inverse{1.0f};
    };
    mutable WorldValues _worldValues;
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

}  // namespace lh
