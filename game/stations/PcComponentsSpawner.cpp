// Placing catalogue parts at stations and taking them away again.
#include "game/stations/PcComponentsSpawner.h"

#include "game/stations/ObjectSpawn.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(PcComponentsSpawner)

void PcComponentsSpawner::Describe(TypeBuilder<PcComponentsSpawner>& t) {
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
    // By name, not by the kinds' order: the keyboard's list comes after the mouse's.
    switch (kind) {
        case PcComponents::Table:
            return &_tables;
        case PcComponents::Chair:
            return &_chair;
        case PcComponents::Monitor:
            return &_monitor;
        case PcComponents::CPU:
            return &_cpu;
        case PcComponents::Keyboard:
            return &_keyboard;
        case PcComponents::Mouse:
            return &_mouse;
        case PcComponents::PC:
            break;
    }
    return nullptr;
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
                 " for model " + std::to_string(index) + " of kind " +
                 std::to_string(static_cast<int>(_component)) + " is missing; nothing placed");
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
    if (spawnpoint == nullptr) return;
    Component* part = nullptr;
    switch (kind) {
        case PcComponents::Chair:
            part = spawnpoint->GetComponentInChildren<PC_Chair>();
            break;
        case PcComponents::Monitor:
            part = spawnpoint->GetComponentInChildren<PC_Monitor>();
            break;
        case PcComponents::CPU:
            part = spawnpoint->GetComponentInChildren<PC_CPU>();
            break;
        case PcComponents::Keyboard:
            part = spawnpoint->GetComponentInChildren<PC_Keyboard>();
            break;
        case PcComponents::Mouse:
            part = spawnpoint->GetComponentInChildren<PC_Mouse>();
            break;
        case PcComponents::Table:
        case PcComponents::PC:
            break;
    }
    if (part == nullptr) return;
    SceneObject& object = part->GameObject();
    object.SetParent(nullptr);
    giveBack(&object);
}

void PcComponentsSpawner::SpawnByName(int kind, int index, bool state, SceneObject* spawnpoint, bool start) {
    SpawnComponent(static_cast<PcComponents>(kind), index, state, spawnpoint, start);
}

}  // namespace lh
