// One running game world: owns every scene object, steps the frame, and holds the clocks, random
// generators, delayed calls, routines, indexes and engine services.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace lh {

// Scene id of objects that survive scene loads.
inline constexpr int kPersistentScene = -1;

// The engine's world. Single-threaded: everything runs on the game thread inside Step().
class World {
  public:
    explicit World(Log& log);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Log& GetLog() const { return _log; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    // The game generator: every draw that shapes play.
    Random& GetRandom() { return _random; }
    // A second generator for looks only, so cosmetic draws never shift the game's sequence.
    Random& GetEffectsRandom() { return _effectsRandom; }

    // Creates an empty object (a root when parent is null) in the current scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies an object with its children and components; references inside the copy point into it.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             SceneObject* parent = nullptr);
    // Destroys at the end of the frame; references read as absent at once.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroys now (scene unloads, tests).
    void DestroyImmediate(SceneObject* object);

    // While a load batch is open, new objects and components get no lifecycle calls; closing it wakes
    // the roots made in it: every Awake, then every OnEnable.
    void BeginLoadBatch();
    void EndLoadBatch();
    bool InLoadBatch() const { return _loadDepth > 0; }

    // The first active component of type T (or derived), in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(FindObjectOfType(TypeOf<T>(), includeInactive));
    }
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&out](T* c) { out.push_back(c); }, includeInactive);
        return out;
    }
    // The same components handed to `visit` one by one, without making a list (for every-frame code).
    template <class T, class F>
    void ForEachObjectOfType(F&& visit, bool includeInactive = false) const {
        for (Component* c : ComponentsOfType(TypeOf<T>())) {
            if (includeInactive || c->GameObject().ActiveInHierarchy()) visit(static_cast<T*>(c));
        }
    }
    // Every living component of the type, active or not, in creation order.
    const std::vector<Component*>& ComponentsOfType(const TypeInfo& type) const;
    // How many components of the type are live (enabled on an active object).
    int CountLive(const TypeInfo& type) const;
    // The first active object with the tag.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // The object at an absolute path ("Cafe/PC1"), among roots of loaded scenes, inactive included.
    SceneObject* FindPath(std::string_view path) const;
    // Root objects in creation order.
    std::vector<SceneObject*> Roots() const;

    // Keeps a root object (and its children) through scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    // The scene new objects go into.
    int CurrentScene() const { return _currentScene; }
    void SetCurrentScene(int sceneId) { _currentScene = sceneId; }
    // Destroys every root of a scene now.
    void UnloadScene(int sceneId);

    // Advances one frame of `realSeconds` (scaled into game time by the time scale).
    void Step(double realSeconds);
    bool InFrame() const { return _inFrame; }

    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Tells every service, in order, that a scene's objects are loaded and woken (the scene manager
    // calls it after each load; navigation builds its mesh here).
    void NotifySceneLoaded(int sceneId);

    // Adds an engine service; the world owns it.
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        auto known = std::find_if(_serviceByType.begin(), _serviceByType.end(),
                                  [](const auto& entry) { return *entry.first == typeid(T); });
        if (known != _serviceByType.end())
            known->second = service.get();
        else
            _serviceByType.emplace_back(&typeid(T), service.get());
        _services.push_back(std::move(service));
        SortServices();
        return ref;
    }
    template <class T>
    T* GetService() const {
        // A handful of services, asked for many times a frame: a short list, looked through by the type
        // record's address first (one per type in this program), beats hashing the type's name.
        const std::type_info& type = typeid(T);
        for (const auto& [known, service] : _serviceByType)
            if (known == &type) return static_cast<T*>(service);
        for (const auto& [known, service] : _serviceByType)
            if (*known == type) return static_cast<T*>(service);
        return nullptr;
    }

    // Counts the components that hear trigger stays coming and going anywhere (see
    // SceneObject::TriggerStayListeners), so who listens can be kept between changes.
    std::uint64_t StayListenerChanges() const { return _stayListenerChanges; }
    // Counts the objects moved under another parent (or made roots), so that what depends on the chain
    // above an object (the body a collider belongs to) is looked up again only after one.
    std::uint64_t HierarchyChanges() const { return _hierarchyChanges; }
    // Counts the changes of what an object with colliders hears or is heard as by the trigger pass
    // (SceneObject::TagBit, SceneObject::HearsTags), so that it reads them again only after one; an
    // object's first collider is read afresh anyway.
    std::uint64_t TriggerHearingChanges() const { return _triggerHearingChanges; }
    // The bit that stands for a tag in SceneObject::TagBit and HearsTags. The first 63 tags the world
    // meets have one each; any more share the last, so that they are heard together (never missed).
    std::uint64_t TagBit(std::string_view tag);
    // The objects with colliders (SceneObject::ColliderSlot) whose transform stamp changed since the
    // last ForgetMoved, each once.
    const std::vector<SceneObject*>& MovedObjects() const { return _moved; }
    void ForgetMoved();

    InvokeScheduler& Invokes() { return _invokes; }
    RoutineRunner& Routines() { return _routines; }
    std::size_t ObjectCount() const { return _objects.size(); }

  private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& c);
    void Unregister(Component& c);
    // Switches a component's stays on or off (its class hears them, or hears is false), keeping its
    // object's count of listeners.
    void SetHearsTriggerStay(Component& c, bool hears);
    // The bits of the tags a class's trigger hooks act on (every bit for any tag).
    std::uint64_t TagsHeard(const TypeInfo& type);
    // Sets what the object hears, counting a change the trigger pass must read.
    void SetHearsTags(SceneObject& o, std::uint64_t bits);
    // Counts a change of what the object hears or is heard as, when it has colliders for the trigger
    // pass to read it again for (one it has none for yet is read when they come).
    void NoteHearingChange(const SceneObject& o);
    void Wake(SceneObject& root);
    void WakePass(SceneObject& o, bool enablePass);
    void Sleep(SceneObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // Notes whether a component the frame steps is live and started (see _updateReady).
    void MarkReady(const Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void MarkTreeDestroyed(SceneObject& o);
    void DestroyTree(SceneObject& o);
    void FlushDestroyed();
    void CompactComponents();
    void TagChanged(SceneObject& o, const std::string& oldTag);
    void SortServices();
    std::vector<Component*>& Bucket(const TypeInfo& type) const;
    SceneObject* CopyTree(const SceneObject& source, SceneObject* parent,
                          std::vector<std::pair<const Object*, Object*>>& map);

    Log& _log;
    Time _time;
    Random _random;
    Random _effectsRandom{0x2545F4914F6CDD1DULL};
    InvokeScheduler _invokes;
    RoutineRunner _routines;

    std::vector<std::unique_ptr<SceneObject>> _objects;  // owner of every object; order is not meaningful
    std::vector<SceneObject*> _roots;                    // creation order
    std::vector<Component*> _components;     // every component, creation order; null where destroyed
    std::vector<Component*> _updates;        // those whose class has an Update, the same way
    std::vector<std::uint8_t> _updateReady;  // beside each of those: 1 while it is live and started
    std::size_t _componentHoles = 0;
    std::vector<Ref<Component>> _startQueue;
    mutable std::vector<std::vector<Component*>> _byType;  // by TypeInfo::index, base types included
    std::unordered_map<std::string, std::vector<SceneObject*>> _byTag;
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<SceneObject*> _batchRoots;    // tops of what the open batch made
    std::vector<SceneObject*> _batchCreated;  // everything the open batch made
    std::uint64_t _transformClock = 0;        // last transform stamp handed out
    std::uint64_t _stayListenerChanges = 0;
    std::uint64_t _hierarchyChanges = 0;
    std::uint64_t _triggerHearingChanges = 0;
    std::vector<std::string> _tagBits;  // the tags with a bit of their own, by bit number
    std::vector<SceneObject*> _moved;   // objects with colliders moved since the last ForgetMoved
    int _loadDepth = 0;
    int _currentScene = 0;
    bool _inFrame = false;

    std::vector<std::unique_ptr<Service>> _services;
    std::vector<std::pair<const std::type_info*, Service*>> _serviceByType;  // the latest added of each type
};

}  // namespace lh
