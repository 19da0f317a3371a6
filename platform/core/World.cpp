// The frame loop, object lifetimes and the indexes of one world.
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_map>

namespace lh {

World::World(Log& log) : _log(log) {
    _moved.reserve(256);  // a crowd moving at once, before the heap is asked
}

World::~World() {
    // Tear down without lifecycle calls: the game is gone, only memory is released.
    _services.clear();
    _serviceByType.clear();
    _objects.clear();
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = object.get();
    o->_slot = _objects.size();
    _objects.push_back(std::move(object));
    o->_scene = _currentScene;
    if (parent != nullptr) {
        o->_parent = parent;
        parent->_children.push_back(o);
        o->RefreshActive(parent->_activeInHierarchy);
    } else {
        _roots.push_back(o);
    }
    if (_loadDepth > 0) {
        // Objects under something made in this batch wake with it; the rest are woken as tops.
        o->_batchNew = true;
        _batchCreated.push_back(o);
        if (parent == nullptr || !parent->_batchNew) _batchRoots.push_back(o);
    }
    return o;
}

void World::BeginLoadBatch() {
    ++_loadDepth;
}

void World::EndLoadBatch() {
    if (_loadDepth == 0 || --_loadDepth > 0) return;
    std::vector<Ref<SceneObject>> tops(_batchRoots.begin(), _batchRoots.end());
    _batchRoots.clear();
    for (SceneObject* o : _batchCreated) o->_batchNew = false;
    _batchCreated.clear();
    for (auto& top : tops) {
        if (top && top->ActiveInHierarchy()) WakePass(*top, false);
    }
    for (auto& top : tops) {
        if (top && top->ActiveInHierarchy()) WakePass(*top, true);
    }
}

void World::Wake(SceneObject& root) {
    Ref<SceneObject> keep(&root);
    WakePass(root, false);
    if (keep && root.ActiveInHierarchy()) WakePass(root, true);
}

void World::WakePass(SceneObject& o, bool enablePass) {
    if (!o.IsAlive() || !o._activeInHierarchy) return;
    // Index loops: a hook may add components or children.
    for (std::size_t k = 0; k < o._components.size(); ++k) {
        Component* c = o._components[k].get();
        if (!c->IsAlive()) continue;
        if (!enablePass) {
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
        } else if (c->_awoken && c->_enabled && !c->_live && o._activeInHierarchy) {
            EnableComponent(*c);
        }
    }
    for (std::size_t k = 0; k < o._children.size(); ++k) WakePass(*o._children[k], enablePass);
}

void World::Sleep(SceneObject& o) {
    for (std::size_t k = 0; k < o._components.size(); ++k) {
        Component* c = o._components[k].get();
        if (c->_live) DisableComponent(*c);
        if (c->_routineCount > 0) _routines.StopAll(*c);
    }
    for (std::size_t k = 0; k < o._children.size(); ++k) Sleep(*o._children[k]);
}

void World::EnableComponent(Component& c) {
    c._live = true;
    MarkReady(c);
    c.OnEnable();
    if (!c._started) QueueStart(c);
}

void World::DisableComponent(Component& c) {
    c._live = false;
    MarkReady(c);
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c._startQueued) return;
    c._startQueued = true;
    _startQueue.emplace_back(&c);
}

void World::RunStarts() {
    // By index, as a Start may queue more: those run in this same pass, after everything queued before
    // them. The queue is emptied only at the end, so it keeps its storage for the next object to wake.
    for (std::size_t k = 0; k < _startQueue.size(); ++k) {
        Component* c = _startQueue[k].Get();
        if (c == nullptr) continue;
        c->_startQueued = false;
        if (c->_started || !c->_live) continue;
        c->_started = true;
        MarkReady(*c);
        c->Start();
    }
    _startQueue.clear();
}

void World::Register(Component& c) {
    const TypeInfo& type = c.GetType();
    c._componentSlot = static_cast<int>(_components.size());
    _components.push_back(&c);
    if (type.updates) {
        c._updateSlot = static_cast<int>(_updates.size());
        _updates.push_back(&c);
        _updateReady.push_back(0);
        MarkReady(c);
    }
    if (!type.hearsTriggerStay) c._hearsStay = false;
    if (c._hearsStay) {
        ++c._object->_stayListeners;
        ++_stayListenerChanges;
    }
    if (type.hearsTriggers) SetHearsTags(*c._object, c._object->_hearsTags | TagsHeard(type));
    for (const TypeInfo* t = &type; t != nullptr; t = t->base) Bucket(*t).push_back(&c);
}

std::uint64_t World::TagsHeard(const TypeInfo& type) {
    if (type.triggerTags.empty()) return ~std::uint64_t{0};
    std::uint64_t bits = 0;
    for (const std::string& tag : type.triggerTags) bits |= TagBit(tag);
    return bits;
}

void World::SetHearsTags(SceneObject& o, std::uint64_t bits) {
    if (bits == o._hearsTags) return;
    o._hearsTags = bits;
    NoteHearingChange(o);
}

void World::NoteHearingChange(const SceneObject& o) {
    if (o._colliderSlot != SceneObject::kNoColliderSlot) ++_triggerHearingChanges;
}

std::uint64_t World::TagBit(std::string_view tag) {
    constexpr std::size_t kOwnBits = 63;
    for (std::size_t k = 0; k < _tagBits.size(); ++k)
        if (_tagBits[k] == tag) return std::uint64_t{1} << k;
    if (_tagBits.size() == kOwnBits) return std::uint64_t{1} << kOwnBits;
    _tagBits.emplace_back(tag);
    return std::uint64_t{1} << (_tagBits.size() - 1);
}

void World::Unregister(Component& c) {
    const auto slot = static_cast<std::size_t>(c._componentSlot);
    if (c._componentSlot < 0 || slot >= _components.size() || _components[slot] != &c) return;
    _components[slot] = nullptr;
    c._componentSlot = -1;
    ++_componentHoles;
    if (c._updateSlot >= 0) {
        _updates[static_cast<std::size_t>(c._updateSlot)] = nullptr;
        _updateReady[static_cast<std::size_t>(c._updateSlot)] = 0;
        c._updateSlot = -1;
    }
    if (c._hearsStay) {
        --c._object->_stayListeners;
        ++_stayListenerChanges;
    }
    const TypeInfo& type = c.GetType();
    if (type.hearsTriggers) {
        // What the object's other registered components hear.
        std::uint64_t bits = 0;
        for (const auto& other : c._object->_components) {
            if (other.get() != &c && other->_componentSlot >= 0 && other->GetType().hearsTriggers)
                bits |= TagsHeard(other->GetType());
        }
        SetHearsTags(*c._object, bits);
    }
    for (const TypeInfo* t = &type; t != nullptr; t = t->base) std::erase(Bucket(*t), &c);
}

void World::ForgetMoved() {
    for (SceneObject* o : _moved) o->_movedListed = false;
    _moved.clear();
}

void World::SetHearsTriggerStay(Component& c, bool hears) {
    if (c._hearsStay == hears) return;
    c._hearsStay = hears;
    if (c._componentSlot < 0) return;  // counted when it registers
    c._object->_stayListeners += hears ? 1 : -1;
    ++_stayListenerChanges;
}

void World::MarkReady(const Component& c) {
    if (c._updateSlot >= 0)
        _updateReady[static_cast<std::size_t>(c._updateSlot)] = c._live && c._started ? 1 : 0;
}

std::vector<Component*>& World::Bucket(const TypeInfo& type) const {
    const auto index = static_cast<std::size_t>(type.index);
    if (index >= _byType.size()) _byType.resize(index + 1);
    return _byType[index];
}

const std::vector<Component*>& World::ComponentsOfType(const TypeInfo& type) const {
    return Bucket(type);
}

Component* World::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    for (Component* c : Bucket(type)) {
        if (c->IsAlive() && (includeInactive || c->GameObject().ActiveInHierarchy())) return c;
    }
    return nullptr;
}

int World::CountLive(const TypeInfo& type) const {
    int n = 0;
    for (Component* c : Bucket(type)) n += c->_live ? 1 : 0;
    return n;
}

void World::TagChanged(SceneObject& o, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto it = _byTag.find(oldTag);
        if (it != _byTag.end()) std::erase(it->second, &o);
    }
    if (o._tag != "Untagged") _byTag[o._tag].push_back(&o);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto it = _byTag.find(std::string(tag));
    if (it == _byTag.end()) return nullptr;
    for (SceneObject* o : it->second) {
        if (o->IsAlive() && o->ActiveInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = _byTag.find(std::string(tag));
    if (it == _byTag.end()) return out;
    for (SceneObject* o : it->second) {
        if (o->IsAlive() && o->ActiveInHierarchy()) out.push_back(o);
    }
    return out;
}

SceneObject* World::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : _roots) {
        if (root->Name() != rootName || !root->IsAlive()) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : _roots) {
        if (r->IsAlive()) out.push_back(r);
    }
    return out;
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr) return;
    object->Root()._scene = kPersistentScene;
}

void World::UnloadScene(int sceneId) {
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : _roots) {
        if (r->_scene == sceneId) doomed.push_back(r);
    }
    for (SceneObject* r : doomed) DestroyImmediate(r);
}

void World::MarkTreeDestroyed(SceneObject& o) {
    o._destroyQueued = true;
    for (auto& c : o._components) c->MarkDestroyed();
    o.MarkDestroyed();
    for (SceneObject* child : o._children) MarkTreeDestroyed(*child);
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->_destroyQueued) return;
    MarkTreeDestroyed(*object);
    _destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (component == nullptr || !component->IsAlive()) return;
    component->MarkDestroyed();
    _componentDestroyQueue.push_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (object == nullptr) return;
    if (!object->_destroyQueued)
        MarkTreeDestroyed(*object);
    else
        std::erase(_destroyQueue, object);
    DestroyTree(*object);
}

void World::DestroyTree(SceneObject& o) {
    if (o._activeInHierarchy) {
        o._activeInHierarchy = false;
        Sleep(o);
    }
    // Children go first, so a parent's OnDestroy still sees a consistent world.
    while (!o._children.empty()) DestroyTree(*o._children.back());
    for (auto& c : o._components) {
        if (c->_routineCount > 0) _routines.StopAll(*c);
        if (c->_awoken) c->OnDestroy();
    }
    for (auto& c : o._components) Unregister(*c);
    if (o._tag != "Untagged") {
        auto it = _byTag.find(o._tag);
        if (it != _byTag.end()) std::erase(it->second, &o);
    }
    if (o._parent != nullptr) {
        std::erase(o._parent->_children, &o);
    } else {
        std::erase(_roots, &o);
    }
    std::erase(_batchRoots, &o);
    if (o._batchNew) std::erase(_batchCreated, &o);
    const std::size_t slot = o._slot;
    if (slot != _objects.size() - 1) {
        std::swap(_objects[slot], _objects.back());
        _objects[slot]->_slot = slot;
    }
    _objects.pop_back();
}

void World::FlushDestroyed() {
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(_componentDestroyQueue);
        for (Component* c : comps) {
            SceneObject& o = c->GameObject();
            if (o._destroyQueued) continue;  // goes with its object
            if (c->_live) DisableComponent(*c);
            if (c->_routineCount > 0) _routines.StopAll(*c);
            if (c->_awoken) c->OnDestroy();
            Unregister(*c);
            std::erase_if(o._components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<SceneObject*> objects;
        objects.swap(_destroyQueue);
        for (SceneObject* o : objects) DestroyTree(*o);
    }
}

void World::CompactComponents() {
    if (_componentHoles == 0) return;
    std::erase(_components, nullptr);
    for (std::size_t k = 0; k < _components.size(); ++k) _components[k]->_componentSlot = static_cast<int>(k);
    std::erase(_updates, nullptr);
    _updateReady.resize(_updates.size());
    for (std::size_t k = 0; k < _updates.size(); ++k) {
        _updates[k]->_updateSlot = static_cast<int>(k);
        MarkReady(*_updates[k]);
    }
    _componentHoles = 0;
}

void World::SortServices() {
    std::stable_sort(_services.begin(), _services.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void World::Step(double realSeconds) {
    _inFrame = true;
    _time.unscaledDeltaTime = static_cast<float>(realSeconds);
    _time.deltaTime = static_cast<float>(realSeconds * static_cast<double>(_time.timeScale));
    _time.time += realSeconds * static_cast<double>(_time.timeScale);
    _time.unscaledTime += realSeconds;
    _time.realtimeSinceStartup += realSeconds;
    _time.wallClock += realSeconds;
    ++_time.frameCount;

    RunStarts();
    for (std::size_t k = 0; k < _services.size(); ++k) _services[k]->EarlyUpdate(*this);
    // Components added during this pass wait for the next frame. Only classes with an Update of their
    // own are in the list, in creation order like every other hook.
    // Whether each is live and started is kept beside the list, so one that is not (a pooled customer)
    // is passed over without reading it.
    const std::size_t count = _updates.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (_updateReady[k] != 0) _updates[k]->Update();
    }
    _invokes.FireDue(_time.time, _log);
    _routines.ResumeDue(_time, _log);
    for (std::size_t k = 0; k < _services.size(); ++k) _services[k]->LateUpdate(*this);
    FlushDestroyed();
    CompactComponents();
    for (std::size_t k = 0; k < _services.size(); ++k) _services[k]->EndFrame(*this);
    FlushDestroyed();
    CompactComponents();
    _inFrame = false;
}

void World::SendApplicationFocus(bool hasFocus) {
    const std::size_t count = _components.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (Component* c = _components[k]; c != nullptr && c->_live) c->OnApplicationFocus(hasFocus);
    }
}

void World::SendApplicationPause(bool paused) {
    const std::size_t count = _components.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (Component* c = _components[k]; c != nullptr && c->_live) c->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    const std::size_t count = _components.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (Component* c = _components[k]; c != nullptr && c->_live) c->OnApplicationQuit();
    }
}

void World::NotifySceneLoaded(int sceneId) {
    // Index loop: a service may add another while it sets up for the scene.
    for (std::size_t k = 0; k < _services.size(); ++k) _services[k]->OnSceneLoaded(*this, sceneId);
}

SceneObject* World::CopyTree(const SceneObject& source, SceneObject* parent,
                             std::vector<std::pair<const Object*, Object*>>& map) {
    SceneObject* copy = CreateObject(source.Name(), parent);
    copy->_tag = source._tag;
    copy->_tagBit = TagBit(copy->_tag);
    if (copy->_tag != "Untagged") _byTag[copy->_tag].push_back(copy);
    copy->_activeSelf = source._activeSelf;
    copy->RefreshActive(parent == nullptr || parent->_activeInHierarchy);
    copy->SetLocalPosition(source._localPosition);
    copy->SetLocalRotation(source._localRotation);
    copy->SetLocalScale(source._localScale);
    map.emplace_back(&source, copy);
    for (const auto& c : source._components) {
        if (!c->IsAlive()) continue;
        Component* cc = copy->AddComponent(c->GetType());
        if (cc == nullptr) continue;
        cc->_enabled = c->_enabled;
        map.emplace_back(c.get(), cc);
    }
    for (const SceneObject* child : source._children) {
        if (child->IsAlive()) CopyTree(*child, copy, map);
    }
    return copy;
}

namespace {
// Maps references that point into the copied subtree onto their copies; others stay as they are.
class MapRemap : public RefRemap {
  public:
    explicit MapRemap(const std::vector<std::pair<const Object*, Object*>>& pairs) {
        _map.reserve(pairs.size());
        for (const auto& [from, to] : pairs) _map.emplace(from, to);
    }
    Object* Remap(Object* source) const override {
        if (source == nullptr) return nullptr;
        auto it = _map.find(source);
        return it == _map.end() ? source : it->second;
    }

  private:
    std::unordered_map<const Object*, Object*> _map;
};
}  // namespace

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::vector<std::pair<const Object*, Object*>> map;
    BeginLoadBatch();
    SceneObject* copy = CopyTree(original, parent, map);
    const MapRemap remap(map);
    for (const auto& [from, to] : map) {
        const auto* src = dynamic_cast<const Component*>(from);
        if (src == nullptr) continue;
        auto* dst = static_cast<Component*>(to);
        for (const TypeInfo* t = &src->GetType(); t != nullptr; t = t->base) {
            for (const FieldInfo& f : t->fields) f.copy(*src, *dst, remap);
        }
    }
    EndLoadBatch();
    return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, SceneObject* parent) {
    // Place before waking, so Awake and OnEnable see the final pose.
    BeginLoadBatch();
    SceneObject* copy = Instantiate(original, parent);
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    EndLoadBatch();
    return copy;
}

}  // namespace lh
