// Placing catalogue parts at stations and taking them away again.
#include "game/stations/PcComponentsSpawner.h"

#include "game/stations/ObjectSpawn.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PartKinds.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(PcComponentsSpawner)

void PcComponentsSpawner::Describe(TypeBuilder<PcComponentsSpawner>& t) {
    // The lists in the part kinds' table are these six fields.
    t.Field("_tables", &PcComponentsSpawner::_tables)
        .Field("_chair", &PcComponentsSpawner::_chair)
        .Field("_monitor", &PcComponentsSpawner::_monitor)
        .Field("_cpu", &PcComponentsSpawner::_cpu)
        .Field("_mouse", &PcComponentsSpawner::_mouse)
        .Field("_keyboard", &PcComponentsSpawner::_keyboard)
        .Method("SpawnComponent", &PcComponentsSpawner::SpawnByName)
        .Method("ModelCount", &PcComponentsSpawner::ModelCountByName);
}

void PcComponentsSpawner::Awake() {
    // Before any station starts, so that stations placing their saved parts find the catalogue.
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

const std::vector<Ref<SceneObject>>* PcComponentsSpawner::ListOf(PcComponents kind) const {
    const PartKind* row = PartKinds::Of(kind);
    return row != nullptr ? &(this->*row->catalogue) : nullptr;
}

int PcComponentsSpawner::ModelCount(PcComponents kind) const {
    const auto* list = ListOf(kind);
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

void PcComponentsSpawner::SpawnComponent(PcComponents _component, int index, bool state,
                                         SceneObject* spawnpoint, bool start) {
    const auto* list = ListOf(_component);
    if (list == nullptr) return;
    if (!state) {
        Remove(_component, spawnpoint);
        return;
    }
    // A model the catalogue lacks places nothing; the stations and the shop, which hold such indices
    // back, name it where it comes from.
    if (index < 0 || index >= static_cast<int>(list->size())) return;
    SceneObject* prefab = (*list)[static_cast<std::size_t>(index)].Get();
    if (prefab == nullptr || spawnpoint == nullptr) {
        LogError(std::string("part catalogue: ") + (prefab == nullptr ? "the template" : "the spawn point") +
                 " for " + std::string(PartKinds::Of(_component)->name) + " model " + std::to_string(index) +
                 " is missing; nothing placed");
        return;
    }
    SceneObject* placed = SpawnObject(prefab, spawnpoint);
    if (placed == nullptr || start) return;
    if (auto* appear = placed->GetComponent<ObjectSpawn>()) appear->Init(0);
}

SceneObject* PcComponentsSpawner::SpawnObject(SceneObject* prefab, SceneObject* spawnpoint) {
    if (auto* pool = GetWorld().GetService<ObjectPool>()) return pool->Take(prefab, spawnpoint);
    // A world without a pool (a bare test world) still gets its part, just not a reused one.
    return GetWorld().Instantiate(*prefab, spawnpoint);
}

void PcComponentsSpawner::Remove(PcComponents kind, SceneObject* spawnpoint) {
    auto giveBack = [this](SceneObject* part) {
        auto* pool = GetWorld().GetService<ObjectPool>();
        if (pool != nullptr && pool->IsPooled(part))
            pool->Give(part);
        else
            part->SetActive(false);
    };
    if (kind == PcComponents::Table) {
        PC_Table* table = spawnpoint != nullptr ? spawnpoint->GetComponentInChildren<PC_Table>() : nullptr;
        LogInfo("Objecyt" + TextOf(spawnpoint) + " --- " + TextOf(table));
        if (table == nullptr) return;
        LogInfo("Objecyt found" + TextOf(spawnpoint) + " --- " + TextOf(table));
        // The table stays under the spawn point, inactive, until the pool hands it out again.
        giveBack(&table->GameObject());
        return;
    }
    const PartKind* row = PartKinds::Of(kind);
    if (spawnpoint == nullptr || row == nullptr) return;
    Component* part = spawnpoint->GetComponentInChildren(row->marker(), false);
    if (part == nullptr) return;
    SceneObject& object = part->GameObject();
    object.SetParent(nullptr);
    giveBack(&object);
}

void PcComponentsSpawner::SpawnByName(int kind, int index, bool state, SceneObject* spawnpoint, bool start) {
    SpawnComponent(static_cast<PcComponents>(kind), index, state, spawnpoint, start);
}

}  // namespace lh
