// The catalogue of PC parts and the one place that puts parts at a station or takes them away.
#pragma once

#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Holds, per part kind, the templates of its models in catalogue order: a template's place in its list
// is the model index that station records store and the shop prices. Parts are copies of the templates
// from the object pool, hung under a station's spawn point; a removed part goes back to the pool for
// the next placement of the same model. Every template's root carries its kind's marker (`PC_Table`,
// …) and its first child is the model that plays the appearing animation.
class PcComponentsSpawner : public Component {
    LH_COMPONENT(PcComponentsSpawner, Component)
  public:
    // The gameplay scene's catalogue; the first one stays, later ones remove themselves.
    static inline Ref<PcComponentsSpawner> i;

    std::vector<Ref<SceneObject>> _tables;    // table templates, by model index
    std::vector<Ref<SceneObject>> _chair;     // chair templates
    std::vector<Ref<SceneObject>> _monitor;   // monitor templates
    std::vector<Ref<SceneObject>> _cpu;       // CPU templates
    std::vector<Ref<SceneObject>> _mouse;     // mouse templates
    std::vector<Ref<SceneObject>> _keyboard;  // keyboard templates

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PcComponentsSpawner>& t);
    // Registers as the scene's catalogue unless one is already there (before any station starts).
    void Awake() override;

    // `state` true places a part of kind `_component` and model `index` under `spawnpoint`, with its
    // appearing animation unless `start` (saved parts placed while the scene starts). `state` false
    // removes the first part of that kind found under `spawnpoint`, whatever its model.
    void SpawnComponent(PcComponents _component, int index, bool state, SceneObject* spawnpoint, bool start);
    // How many models the catalogue has of a kind; 0 for `PC`, which has no parts of its own.
    int ModelCount(PcComponents kind) const;

  private:
    // The template list of a kind, or null for a kind without one.
    const std::vector<Ref<SceneObject>>* ListOf(PcComponents kind) const;
    // A pooled copy of `prefab` under `spawnpoint` at the template's local position and rotation.
    SceneObject* SpawnObject(SceneObject* prefab, SceneObject* spawnpoint);
    // Takes the first part of a kind under `spawnpoint` back to the pool.
    void Remove(PcComponents kind, SceneObject* spawnpoint);
    // The registered forms of SpawnComponent and ModelCount, for scripts.
    void SpawnByName(int kind, int index, bool state, SceneObject* spawnpoint, bool start);
    int ModelCountByName(int kind) const { return ModelCount(static_cast<PcComponents>(kind)); }
};

}  // namespace lh
