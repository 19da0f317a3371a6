// Scene objects: hierarchy, transform and components.
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace lh {

SceneObject::SceneObject(World& world, std::string name)
    : _world(&world), _transformStamp(++world._transformClock), _name(std::move(name)) {
    _tagBit = world.TagBit(_tag);
}

SceneObject::~SceneObject() {
    if (_movedListed) std::erase(_world->_moved, this);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    std::string old = std::move(_tag);
    _tag = std::move(tag);
    _world->TagChanged(*this, old);
    const std::uint64_t bit = _world->TagBit(_tag);
    if (bit == _tagBit) return;
    _tagBit = bit;
    _world->NoteHearingChange(*this);
}

void SceneObject::RefreshActive(bool parentActive) {
    _activeInHierarchy = parentActive && _activeSelf;
    for (SceneObject* child : _children) child->RefreshActive(_activeInHierarchy);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const bool was = _activeInHierarchy;
    RefreshActive(_parent == nullptr || _parent->_activeInHierarchy);
    if (_destroyQueued || was == _activeInHierarchy || _batchNew) return;
    if (_activeInHierarchy) {
        _world->Wake(*this);
    } else {
        _world->Sleep(*this);
    }
}

Matrix4 SceneObject::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Matrix4 SceneObject::LocalToWorld() const {
    return WorldMatrix();
}

namespace {
// A kept world value: worked out again only once the stamp it was made at is no longer the object's.
template <class T, class Make>
const T& Kept(T& value, std::uint64_t& madeAt, std::uint64_t stamp, Make make) {
    if (madeAt != stamp) {
        value = make();
        madeAt = stamp;
    }
    return value;
}
}  // namespace

const Matrix4& SceneObject::WorldMatrix() const {
    return Kept(_worldValues.matrix, _worldValues.matrixAt, _transformStamp, [this] {
        return _parent != nullptr ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
    });
}

const Matrix4& SceneObject::WorldInverse() const {
    return Kept(_worldValues.inverse, _worldValues.inverseAt, _transformStamp,
                [this] { return glm::inverse(WorldMatrix()); });
}

const Quaternion& SceneObject::WorldRotation() const {
    return Kept(_worldValues.rotation, _worldValues.rotationAt, _transformStamp, [this] {
        return _parent != nullptr ? _parent->WorldRotation() * _localRotation : _localRotation;
    });
}

const Vector3& SceneObject::WorldScale() const {
    return Kept(_worldValues.scale, _worldValues.scaleAt, _transformStamp,
                [this] { return _parent != nullptr ? _parent->WorldScale() * _localScale : _localScale; });
}

Vector3 SceneObject::Position() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Vector3 SceneObject::LocalPositionFor(const Vector3& worldPosition) const {
    return _parent != nullptr ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void SceneObject::SetPosition(const Vector3& worldPosition) {
    Assign(_localPosition, LocalPositionFor(worldPosition));
}

Quaternion SceneObject::Rotation() const {
    return WorldRotation();
}

Quaternion SceneObject::LocalRotationFor(const Quaternion& worldRotation) const {
    return _parent != nullptr ? glm::inverse(_parent->WorldRotation()) * worldRotation : worldRotation;
}

void SceneObject::SetRotation(const Quaternion& worldRotation) {
    Assign(_localRotation, LocalRotationFor(worldRotation));
}

void SceneObject::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    const Vector3 position = LocalPositionFor(worldPosition);
    const Quaternion rotation = LocalRotationFor(worldRotation);
    if (Same(_localPosition, position) && Same(_localRotation, rotation)) return;
    _localPosition = position;
    _localRotation = rotation;
    Moved();
}

void SceneObject::Moved() {
    StampTree(++_world->_transformClock);
}

void SceneObject::StampTree(std::uint64_t stamp) {
    _transformStamp = stamp;
    if (_colliderSlot != kNoColliderSlot && !_movedListed) {
        _movedListed = true;
        _world->_moved.push_back(this);
    }
    for (SceneObject* child : _children) child->StampTree(stamp);
}

Vector3 SceneObject::LossyScale() const {
    return WorldScale();
}

Vector3 SceneObject::Forward() const {
    return Rotation() * Vector3(0.0f, 0.0f, 1.0f);
}
Vector3 SceneObject::Right() const {
    return Rotation() * Vector3(1.0f, 0.0f, 0.0f);
}
Vector3 SceneObject::Up() const {
    return Rotation() * Vector3(0.0f, 1.0f, 0.0f);
}

void SceneObject::LookAt(const Vector3& worldPoint) {
    const Vector3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // Forward is +Z, as in the scene files.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), Vector3(0.0f, 1.0f, 0.0f)));
}

Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    return Vector3(WorldMatrix() * Vector4(local, 1.0f));
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldInverse() * Vector4(world, 1.0f));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) return;
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    } else {
        std::erase(_world->_roots, this);
    }
    _parent = parent;
    ++_world->_hierarchyChanges;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    } else {
        _scene = _world->CurrentScene();
        _world->_roots.push_back(this);
    }
    Moved();
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3(1.0f);
        SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    const bool was = _activeInHierarchy;
    RefreshActive(parent == nullptr || parent->_activeInHierarchy);
    if (_destroyQueued || was == _activeInHierarchy || _batchNew) return;
    if (_activeInHierarchy) {
        _world->Wake(*this);
    } else {
        _world->Sleep(*this);
    }
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int SceneObject::SiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : _world->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : at->_children) {
            if (child->_name == name && child->IsAlive()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

SceneObject& SceneObject::Root() {
    SceneObject* at = this;
    while (at->_parent != nullptr) at = at->_parent;
    return *at;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

int SceneObject::SceneId() const {
    const SceneObject* at = this;
    while (at->_parent != nullptr) at = at->_parent;
    return at->_scene;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.create == nullptr) {
        _world->GetLog().Error("cannot add component " + type.name + " to " + Path() + ": it is abstract");
        return nullptr;
    }
    return AddComponent(type.create());
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    // Room for a pending call of every method that can be invoked by name, made now rather than in the
    // frame where a pooled copy first invokes one of them.
    std::size_t invokable = 0;
    for (const TypeInfo* t = &c->GetType(); t != nullptr; t = t->base) {
        for (const MethodInfo& m : t->methods) invokable += m.arity == 0 ? 1 : 0;
    }
    c->_invokes.reserve(invokable);
    _components.push_back(std::move(component));
    _world->Register(*c);
    if (!_batchNew && _activeInHierarchy && !_destroyQueued) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && c->IsAlive() && _activeInHierarchy && !c->_live) _world->EnableComponent(*c);
    }
    return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components) {
        if (c->IsAlive() && c->GetType().IsA(type)) return c.get();
    }
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (SceneObject* child : _children) {
        if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
    }
    return nullptr;
}

Component* SceneObject::GetComponentInParent(const TypeInfo& type) const {
    for (const SceneObject* at = this; at != nullptr; at = at->_parent) {
        if (Component* c = at->GetComponent(type)) return c;
    }
    return nullptr;
}

}  // namespace lh
