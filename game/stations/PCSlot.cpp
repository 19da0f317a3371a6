// A PC station: its seat side (opening, closing, fire) and its parts (record, placing, assembly, prompts).
#include "game/stations/PCSlot.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/OnItemPurchase.h"
#include "game/stations/PartRecord.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/stations/PriceText.h"
#include "game/stations/PurchaseText.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(PCSlot)

namespace {

// Each placed part of an assembly waits this long after the one before, s; and the showcase as long
// again after the last.
constexpr float kPartInterval = 0.5f;
// Cash per visit that a part of model n adds to the station's price: 50 × (n + 1).
constexpr std::int64_t kPricePerModelStep = 50;
// The guided task of buying a first PC.
constexpr int kFirstPcTask = 4;

// One entry of the station record, in the record's order (which the purchase text and the price share):
// table, chair, monitor, CPU, mouse, keyboard.
struct RecordEntry {
    PcComponents kind;
    std::string_view keyText;
    bool PCSlot::*present;
    const char* name;
};
constexpr RecordEntry kRecord[] = {
    {PcComponents::Table, GameKeys::Key_table, &PCSlot::_checkTable, "table"},
    {PcComponents::Chair, GameKeys::Key_chair, &PCSlot::_checkChair, "chair"},
    {PcComponents::Monitor, GameKeys::Key_monitor, &PCSlot::_checkMonitor, "monitor"},
    {PcComponents::CPU, GameKeys::Key_cpu, &PCSlot::_checkCpu, "CPU"},
    {PcComponents::Mouse, GameKeys::Key_mouse, &PCSlot::_checkMouse, "mouse"},
    {PcComponents::Keyboard, GameKeys::Key_keyborad, &PCSlot::_checkKeboard, "keyboard"},
};

}  // namespace

void PCSlot::Describe(TypeBuilder<PCSlot>& t) {
    t.Field("_fireVFX", &PCSlot::_fireVFX)
        .Field("_fixFX", &PCSlot::_fixFX)
        .Field("_aiSittingRefence", &PCSlot::_aiSittingRefence)
        .Field("_standingRefence", &PCSlot::_standingRefence)
        .State("_avalible", &PCSlot::_avalible)
        .State("_avalibleForGernalUse", &PCSlot::_avalibleForGernalUse)
        .State("_aiManager", &PCSlot::_aiManager)
        .State("Price", &PCSlot::Price)
        .State("isPcOnFire", &PCSlot::isPcOnFire)
        .State("FireAmount", &PCSlot::FireAmount)
        .Field("_fill", &PCSlot::_fill)
        .Field("totalTimeWaiting", &PCSlot::totalTimeWaiting)
        .Field("isLeft", &PCSlot::isLeft)
        .State("_spawnPoint", &PCSlot::_spawnPoint)
        .State("_selfKey", &PCSlot::_selfKey)
        .State("_checkTable", &PCSlot::_checkTable)
        .State("_checkChair", &PCSlot::_checkChair)
        .State("_checkMonitor", &PCSlot::_checkMonitor)
        .State("_checkCpu", &PCSlot::_checkCpu)
        .State("_checkMouse", &PCSlot::_checkMouse)
        .State("_checkKeboard", &PCSlot::_checkKeboard)
        .State("_allComponentThere", &PCSlot::_allComponentThere)
        .Method("SetPcOnFire", &PCSlot::SetPcOnFire)
        .Method("MakeItAvalible", &PCSlot::MakeItAvalible)
        .Method("MakeitUnavalible", &PCSlot::MakeitUnavalible)
        .Method("CheckAllComponentThere", &PCSlot::CheckAllComponentThere)
        .Method("CheckForPc", &PCSlot::CheckForPc)
        .Method("OnInteraction", &PCSlot::OnInteraction)
        .Method("ComponentBought", &PCSlot::ComponentBought)
        .Method("Spawn", &PCSlot::Spawn)
        .Method("DesPawn", &PCSlot::DesPawn);
}

void PCSlot::Start() {
    // Never open at a scene start, whatever the parts: the player opens it through the edit screen.
    _avalible = false;
    _avalibleForGernalUse = false;
    if (SceneObject* holder = GameObject().Parent()) {
        _selfKey = holder->Name();
        _spawnPoint = holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
    } else {
        LogError("PC station " + GameObject().Path() +
                 " has no holder object: it has no save key, so its parts are not read");
    }
    if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
    CheckForPc();
}

int PCSlot::StoredIndex(PcComponents kind) const {
    return PartRecord::ReadModel(*this, kind, _selfKey);
}

void PCSlot::CheckForPc() {
    Price = 0;
    std::int64_t price = 0;
    for (const RecordEntry& e : kRecord) {
        const int index = StoredIndex(e.kind);
        if (index == -1) continue;
        price += kPricePerModelStep * (static_cast<std::int64_t>(index) + 1);
        Spawn(e.kind, index, true);
        this->*e.present = true;
    }
    Price = static_cast<int>(price);
    if (CheckAllComponentThere()) {
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(true);
    }
}

void PCSlot::Spawn(PcComponents component, int tableI, bool start) {
    if (PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get())
        catalogue->SpawnComponent(component, tableI, true, _spawnPoint.Get(), start);
}

void PCSlot::DesPawn(PcComponents component, int currentTabel) {
    if (PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get())
        catalogue->SpawnComponent(component, currentTabel, false, _spawnPoint.Get(), false);
}

void PCSlot::OnInteraction(bool value, std::string index) {
    LogInfo(std::string("Value  ") + BoolText(value) + " Index " + index);
    if (!value) return;
    const PurchaseText purchase = PurchaseText::Parse(index);
    if (!purchase.ok) {
        // The reading's error as it is; nothing is stored or placed for a text that is not six indices.
        LogError(purchase.error);
        return;
    }
    const PurchaseIndices& n = purchase.indices;
    std::string line;
    for (const int v : n) line += (line.empty() ? "" : "  ") + std::to_string(v);
    LogInfo(line);
    StartCoroutine("ComponentBought", ComponentBought(n[0], n[1], n[2], n[3], n[4], n[5]));
}

Routine PCSlot::ComponentBought(int tableI, int chairI, int MonitorI, int CPUI, int MouseI, int KeyboradI) {
    // In the record's order; a model the catalogue does not have is not stored (it could never be placed,
    // and would make the station count as complete without the part).
    PurchaseIndices bought{tableI, chairI, MonitorI, CPUI, MouseI, KeyboradI};
    SaveStore* store = GameServices::StoreOf(*this);
    Price = 0;
    std::int64_t price = 0;
    std::array<bool, 6> marked{};
    for (std::size_t k = 0; k < bought.size(); ++k) {
        const RecordEntry& e = kRecord[k];
        int& n = bought[k];
        if (n != -1 && !PartRecord::IsModel(e.kind, n)) {
            LogError("PC station " + _selfKey + ": bought " + e.name + " model " + std::to_string(n) +
                     " is not in the catalogue; it is not stored");
            n = -1;
        }
        const int s = StoredIndex(e.kind);
        if (n == -1) {
            if (s != -1) price += kPricePerModelStep * (static_cast<std::int64_t>(s) + 1);
            continue;
        }
        if (s != -1) DesPawn(e.kind, s);
        if (store != nullptr && !_selfKey.empty()) store->SetInt(std::string(e.keyText) + _selfKey, n);
        this->*e.present = true;
        price += kPricePerModelStep * (static_cast<std::int64_t>(n) + 1);
        marked[k] = true;
    }
    Price = static_cast<int>(price);
    // A purchase that places nothing changes nothing the player sees: no showcase, no edit screen.
    if (std::find(marked.begin(), marked.end(), true) == marked.end()) co_return;

    // The showcase is looked at by handle: the scene may lose it while the parts come in.
    Ref<OnItemPurchase> showcase = GetWorld().FindObjectOfType<OnItemPurchase>();
    if (OnItemPurchase* show = showcase.Get())
        show->OnSpawn(_spawnPoint.Get());
    else
        LogError("PC station " + _selfKey +
                 ": no purchase showcase in the scene; the parts come in unwatched");
    for (std::size_t k = 0; k < bought.size(); ++k) {
        if (!marked[k]) continue;
        co_await WaitForSeconds(kPartInterval);
        Spawn(kRecord[k].kind, bought[k], false);
    }
    co_await WaitForSeconds(kPartInterval);
    if (OnItemPurchase* show = showcase.Get()) show->OnFinish();

    UIManager* ui = UIManager::i.Get();
    if (CheckAllComponentThere() && ui != nullptr) {
        ui->ShowPCEditOption(
            [self = Ref<PCSlot>(this)](bool sate, std::string text) {
                if (self) self->MakeItAvalible(sate, std::move(text));
            },
            true, true, Price, this);
    }
    // Only the first station bought during the first-PC task completes it; the hub refuses the rest.
    if (ui != nullptr && ui->TaskComplete(GuidedTask::FirstPc)) {
        if (TaskManager* tasks = TaskManager::i.Get()) tasks->TaskIsComplete(kFirstPcTask);
        ui->showTasksCompletePanel();
    }
}

void PCSlot::OnTriggerEnter(Collider& other) {
    if (isPcOnFire || !other.GameObject().CompareTag("Player")) return;
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    if (!_allComponentThere) {
        ui->ShowPCOption(
            true,
            [self = Ref<PCSlot>(this)](bool value, std::string index) {
                if (self) self->OnInteraction(value, std::move(index));
            },
            _selfKey);
        return;
    }
    ui->ShowPCEditOption(
        [self = Ref<PCSlot>(this)](bool sate, std::string price) {
            if (self) self->MakeItAvalible(sate, std::move(price));
        },
        true, false, Price, this);
}

void PCSlot::OnTriggerExit(Collider& other) {
    if (isPcOnFire || !other.GameObject().CompareTag("Player")) return;
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    if (_allComponentThere)
        ui->ShowPCEditOption(nullptr, false, false, 0, nullptr);
    else
        ui->ShowPCOption(false, nullptr, std::string());
}

bool PCSlot::CheckAllComponentThere() {
    _allComponentThere =
        _checkTable && _checkChair && _checkMonitor && _checkCpu && _checkMouse && _checkKeboard;
    return _allComponentThere;
}

void PCSlot::MakeItAvalible(bool sate, std::string price) {
    if (!CheckAllComponentThere()) {
        MakeitUnavalible();
        return;
    }
    if (!sate) {
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(true);
        MakeitUnavalible();
        return;
    }
    int parsed = 0;
    Price = PriceText::Parse(price, parsed) ? parsed : 0;
    // A burning station is never open, whatever its edit screen says; putting the fire out opens it
    // again, at the price set here.
    if (isPcOnFire) return;
    if (!_avalibleForGernalUse) {
        if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
        if (AIManager* manager = _aiManager.Get()) manager->SeatAvalibleAt(this, true);
        // A station that is already open keeps `_avalible`: a customer on it stays.
        _avalible = true;
        _avalibleForGernalUse = true;
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(false);
    }
}

void PCSlot::MakeitUnavalible() {
    if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
    if (AIManager* manager = _aiManager.Get()) manager->SeatAvalibleAt(this, false);
    _avalible = false;
    _avalibleForGernalUse = false;
}

void PCSlot::SetPcOnFire() {
    if (SceneObject* fill = _fill.Get()) {
        if (SceneObject* bar = fill->Parent()) bar->SetActive(true);
    }
    FireAmount = totalTimeWaiting;
    if (SceneObject* fire = _fireVFX.Get()) fire->SetActive(true);
    isPcOnFire = true;
    MakeitUnavalible();
}

void PCSlot::OnTriggerStay(Collider& other) {
    if (!isPcOnFire || !other.GameObject().CompareTag("Water")) return;
    const std::int64_t frame = GetTime().frameCount;
    if (frame == _lastSprayFrame) return;
    _lastSprayFrame = frame;
    Spray(GetTime().deltaTime);
}

void PCSlot::Spray(float seconds) {
    FireAmount -= seconds;
    if (SceneObject* fill = _fill.Get()) {
        Vector3 scale = fill->LocalScale();
        scale.x = FireAmount / totalTimeWaiting;
        fill->SetLocalScale(scale);
    }
    if (FireAmount > 0.0f) return;
    isPcOnFire = false;
    if (SceneObject* fill = _fill.Get()) {
        if (SceneObject* bar = fill->Parent()) bar->SetActive(false);
    }
    if (SceneObject* fire = _fireVFX.Get()) fire->SetActive(false);
    MakeItAvalible(true, std::to_string(Price));
    if (LevelManager* level = LevelManager::i.Get()) {
        bool burning = false;
        for (const PCSlot* other : GetWorld().FindObjectsOfType<PCSlot>())
            burning = burning || other->isPcOnFire;
        if (!burning) level->EndHint(LevelManager::kHintFire);
    }
}

}  // namespace lh
