// The base of every behaviour on a scene object, with its lifecycle hooks and the helpers the game
// uses from inside a component (delayed calls, routines, finding, logging).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class SceneObject;
class World;
class Collider;
class Log;
struct Time;
struct MethodInfo;

// A behaviour attached to a scene object. The world calls the hooks: Awake once when the object is
// first active, OnEnable/OnDisable as it becomes live or not, Start once before the first Update,
// Update every frame while live, OnDestroy once at the end.
class Component : public Object {
  public:
    using BaseType = void;
    static constexpr const char* kTypeName = "Component";
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;

    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The scene object this component is attached to.
    SceneObject& GameObject() const { return *_object; }
    World& GetWorld() const;
    const Time& GetTime() const;

    bool IsEnabled() const { return _enabled; }
    // Switches the component on or off; OnEnable/OnDisable follow when the object is active.
    void SetEnabled(bool enabled);
    // True while the component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    // Whether the trigger pass tells this component, every frame, about each trigger it still overlaps
    // (OnTriggerStay). On from the start for a class that has an OnTriggerStay, never for one without. A
    // component that needs stays only at times switches them off meanwhile: the pass then spends nothing
    // on the pairs nobody else on its object listens to. Enters and exits are told either way.
    bool HearsTriggerStay() const { return _hearsStay; }
    void SetHearsTriggerStay(bool hears);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the named method after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    // Calls the named method after `delay` seconds, then every `rate` seconds.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    // Cancels pending calls of the named method on this component.
    void CancelInvoke(std::string_view method);
    // Cancels every pending call on this component.
    void CancelInvoke();
    // True while a call of the named method is pending.
    bool IsInvoking(std::string_view method) const;

    // Runs a routine on this component now, up to its first wait; returns its id (0 when it could
    // not start because the object is inactive).
    std::uint64_t StartCoroutine(Routine routine);
    std::uint64_t StartCoroutine(std::string_view name, Routine routine);
    // Starts the named method that returns a routine.
    std::uint64_t StartCoroutine(std::string_view method);
    // Stops the routines started under that name (or that id).
    void StopCoroutine(std::string_view name);
    void StopCoroutine(std::uint64_t id);
    void StopAllCoroutines();
    // True while a routine started under that name runs.
    bool IsRunningCoroutine(std::string_view name) const;

    // Writes to the game's log.
    void LogInfo(std::string_view text) const;
    void LogError(std::string_view text) const;

    // Calls a method registered by name with arguments (scripts, button bindings); false with an
    // error when it does not exist or the arguments don't fit.
    bool CallMethod(std::string_view name, std::span<const Value> args, Value& result, std::string& error);

  private:
    friend class World;
    friend class SceneObject;
    friend class InvokeScheduler;
    friend class RoutineRunner;

    // One pending named method, for CancelInvoke and IsInvoking.
    struct PendingInvoke {
        const MethodInfo* method;
        std::uint32_t epoch;
        int count;
    };
    PendingInvoke& PendingFor(const MethodInfo* method);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable called, OnDisable not yet
    bool _startQueued = false;
    bool _hearsStay = true;   // false when switched off or the class has no OnTriggerStay
    int _componentSlot = -1;  // in the world's list of every component
    int _updateSlot = -1;     // in its list of those it steps, when the class has an Update
    int _routineCount = 0;
    std::vector<PendingInvoke> _invokes;
};

}  // namespace lh
