// Handing out, taking back and reusing pooled copies.
#include "platform/core/ObjectPool.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lh {

ObjectPool::Shelf& ObjectPool::ShelfFor(const SceneObject* original) {
    Shelf& shelf = _shelves[original];
    if (shelf.original.Get() != original) {
        // A template destroyed and a new object made at the same address: start this shelf afresh.
        shelf.original = const_cast<SceneObject*>(original);
        shelf.free.clear();
    }
    return shelf;
}

const ObjectPool::Copy* ObjectPool::Find(const SceneObject* object) const {
    if (object == nullptr) return nullptr;
    auto it = _copies.find(object);
    if (it == _copies.end() || it->second.self.Get() != object) return nullptr;
    return &it->second;
}

void ObjectPool::Forget() {
    if (_copies.size() < _forgetAt) return;
    std::erase_if(_copies, [](const auto& entry) { return !entry.second.self; });
    std::erase_if(_shelves, [](const auto& entry) { return !entry.second.original; });
    _forgetAt = std::max<std::size_t>(64, _copies.size() * 2);
}

SceneObject* ObjectPool::TakeFree(const SceneObject* original) {
    Shelf& shelf = ShelfFor(original);
    while (!shelf.free.empty()) {
        Ref<SceneObject> candidate = std::move(shelf.free.back());
        shelf.free.pop_back();
        SceneObject* o = candidate.Get();
        if (o == nullptr) continue;  // destroyed while it waited
        _copies[o].free = false;
        return o;
    }
    return nullptr;
}

SceneObject* ObjectPool::Take(const SceneObject* original, SceneObject* parent) {
    if (original == nullptr || !original->IsAlive()) return nullptr;
    if (SceneObject* o = TakeFree(original)) {
        o->SetParent(parent, false);
        o->SetLocalPosition(original->LocalPosition());
        o->SetLocalRotation(original->LocalRotation());
        o->SetLocalScale(original->LocalScale());
        o->SetActive(true);
        return o;
    }
    Forget();
    SceneObject* o = original->GetWorld().Instantiate(*original, parent);
    _copies[o] = Copy{o, original, false};
    // Templates are often kept inactive in the scene; a copy handed out is always live.
    o->SetActive(true);
    return o;
}

SceneObject* ObjectPool::Take(const SceneObject* original, const Vector3& position,
                              const Quaternion& rotation, SceneObject* parent) {
    if (original == nullptr || !original->IsAlive()) return nullptr;
    if (SceneObject* o = TakeFree(original)) {
        o->SetParent(parent, false);
        o->SetPosition(position);
        o->SetRotation(rotation);
        o->SetLocalScale(original->LocalScale());
        o->SetActive(true);
        return o;
    }
    Forget();
    SceneObject* o = original->GetWorld().Instantiate(*original, position, rotation, parent);
    _copies[o] = Copy{o, original, false};
    o->SetActive(true);
    return o;
}

bool ObjectPool::Give(SceneObject* object) {
    if (object == nullptr || !object->IsAlive()) return false;
    auto it = _copies.find(object);
    if (it == _copies.end() || it->second.self.Get() != object) {
        object->GetWorld().GetLog().Error("object pool: " + object->Path() +
                                          " was not made by the pool; it is left as it was");
        return false;
    }
    Copy& copy = it->second;
    if (copy.free) return true;
    copy.free = true;
    object->SetActive(false);
    auto shelf = _shelves.find(copy.original);
    if (shelf != _shelves.end() && shelf->second.original.Get() == copy.original) {
        shelf->second.free.emplace_back(object);
    }
    return true;
}

int ObjectPool::FreeCount(const SceneObject* original) const {
    auto it = _shelves.find(original);
    if (original == nullptr || it == _shelves.end() || it->second.original.Get() != original) return 0;
    return static_cast<int>(std::count_if(it->second.free.begin(), it->second.free.end(),
                                          [](const Ref<SceneObject>& r) { return static_cast<bool>(r); }));
}

bool ObjectPool::IsPooled(const SceneObject* object) const {
    return Find(object) != nullptr;
}

}  // namespace lh
