// A PC station: its seat side (opening, closing, fire) and its parts (record, placing, assembly, prompts).
#include "game/stations/PCSlot.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TaskManager.h"
#include "game/state/Notices.h"
#include "game/stations/OnItemPurchase.h"
#include "game/stations/PartKinds.h"
#include "game/stations/PartPrice.h"
#include "game/stations/PartRecord.h"
#include "game/stations/PcComponentsSpawner.h"
#include "game/stations/PriceText.h"
#include "game/stations/PurchaseText.h"
#include "game/ui/UIManager.h"
#include "platform/core/Cues.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Marker.h"

namespace lh {

LH_DEFINE_COMPONENT(PCSlot)

namespace {

// Each placed part of an assembly waits this long after the one before, s; and the showcase as long
// again after the last.
constexpr float kPartInterval = 0.5f;
// The guided task of buying a first PC.
constexpr int kFirstPcTask = 4;
// How far off a station's sign shows, m: a bare station's only nearby, so a room of them doesn't
// crowd the view; the rest across the cafe.
constexpr float kNearSign = 9.0f;
constexpr float kFarSign = 30.0f;

// Whether each kind's part is there, in the part kinds' slot order.
constexpr bool PCSlot::*kPresent[PartKinds::kCount] = {&PCSlot::_checkTable,   &PCSlot::_checkChair,
                                                       &PCSlot::_checkMonitor, &PCSlot::_checkCpu,
                                                       &PCSlot::_checkMouse,   &PCSlot::_checkKeboard};

}  // namespace

void PCSlot::Describe(TypeBuilder<PCSlot>& t) {
    t.HearsTriggersFrom({"Player", "Water"})
        .Field("_fireVFX", &PCSlot::_fireVFX)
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
        .Method("MakeItAvalible", static_cast<void (PCSlot::*)(bool, std::string)>(&PCSlot::MakeItAvalible))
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
    // Stays are only of use while it burns (water puts the fire out); the rest of the time the trigger
    // pass need not tell it about every customer and desk in its zone each frame.
    SetHearsTriggerStay(isPcOnFire);
}

int PCSlot::StoredIndex(PcComponents kind) const {
    return PartRecord::ReadModel(*this, kind, _selfKey);
}

void PCSlot::CheckForPc() {
    Price = 0;
    std::int64_t price = 0;
    const auto& kinds = PartKinds::All();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const PcComponents kind = kinds[k].kind;
        const int index = StoredIndex(kind);
        if (index == -1) continue;
        price += PartPrice::VisitPrice(kind, index);
        Spawn(kind, index, true);
        this->*kPresent[k] = true;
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
    BuyParts(purchase.parts);
}

void PCSlot::OnPartsHandedOver(bool value, const PcParts& parts) {
    LogInfo(std::string("Value  ") + BoolText(value) + " Index " +
            (value ? PurchaseText::Format(parts) : "-1"));
    if (value) {
        BuyParts(parts);
        return;
    }
    // The option panel's sell: an unfinished station has nothing to sell back; its parts are sold one
    // by one on a finished station's edit screen.
    notices::Tell(*this, "Nothing to sell here: finish the PC, then sell parts from Edit PC");
}

void PCSlot::BuyParts(const PcParts& parts) {
    std::string line;
    for (const PartKind& kind : PartKinds::All())
        line += (line.empty() ? "" : "  ") + std::to_string(parts.Of(kind.kind));
    LogInfo(line);
    StartCoroutine("ComponentBought", AssembleParts(parts));
}

Routine PCSlot::ComponentBought(int tableI, int chairI, int MonitorI, int CPUI, int MouseI, int KeyboradI) {
    PcParts parts;
    parts.Set(PcComponents::Table, tableI);
    parts.Set(PcComponents::Chair, chairI);
    parts.Set(PcComponents::Monitor, MonitorI);
    parts.Set(PcComponents::CPU, CPUI);
    parts.Set(PcComponents::Mouse, MouseI);
    parts.Set(PcComponents::Keyboard, KeyboradI);
    return AssembleParts(parts);
}

Routine PCSlot::AssembleParts(PcParts bought) {
    // A model the catalogue does not have is not stored (it could never be placed, and would make the
    // station count as complete without the part).
    SaveStore* store = GameServices::StoreOf(*this);
    Price = 0;
    std::int64_t price = 0;
    const auto& kinds = PartKinds::All();
    std::array<bool, PartKinds::kCount> marked{};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const PartKind& kind = kinds[k];
        int n = bought.Of(kind.kind);
        if (n != -1 && !PartRecord::IsModel(kind.kind, n)) {
            LogError("PC station " + _selfKey + ": bought " + std::string(kind.name) + " model " +
                     std::to_string(n) + " is not in the catalogue; it is not stored");
            n = -1;
            bought.Set(kind.kind, n);
        }
        const int s = StoredIndex(kind.kind);
        if (n == -1) {
            price += PartPrice::VisitPrice(kind.kind, s);
            continue;
        }
        if (s != -1) DesPawn(kind.kind, s);
        if (store != nullptr && !_selfKey.empty()) store->SetInt(PartRecord::Key(kind.kind, _selfKey), n);
        this->*kPresent[k] = true;
        price += PartPrice::VisitPrice(kind.kind, n);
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
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (!marked[k]) continue;
        co_await WaitForSeconds(kPartInterval);
        Spawn(kinds[k].kind, bought.Of(kinds[k].kind), false);
    }
    co_await WaitForSeconds(kPartInterval);
    if (OnItemPurchase* show = showcase.Get()) show->OnFinish();

    UIManager* ui = UIManager::i.Get();
    if (CheckAllComponentThere() && ui != nullptr) {
        ui->ShowPCEditOption(
            [self = Ref<PCSlot>(this)](bool sate, int perVisit) {
                if (self) self->MakeItAvalible(sate, perVisit);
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
            [self = Ref<PCSlot>(this)](bool value, const PcParts& parts) {
                if (self) self->OnPartsHandedOver(value, parts);
            },
            _selfKey);
        return;
    }
    ui->ShowPCEditOption(
        [self = Ref<PCSlot>(this)](bool sate, int perVisit) {
            if (self) self->MakeItAvalible(sate, perVisit);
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
    int parsed = 0;
    MakeItAvalible(sate, PriceText::Parse(price, parsed) ? parsed : 0);
}

void PCSlot::MakeItAvalible(bool sate, int price) {
    if (!CheckAllComponentThere()) {
        MakeitUnavalible();
        return;
    }
    if (!sate) {
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(true);
        MakeitUnavalible();
        return;
    }
    Price = price;
    // A burning station is never open, whatever its edit screen says; putting the fire out opens it
    // again, at the price set here.
    if (isPcOnFire) return;
    if (!_avalibleForGernalUse) {
        if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
        if (AIManager* manager = _aiManager.Get()) manager->SeatAvalibleAt(this, true);
        // A station that is already open keeps `_avalible`: a customer on it stays.
        _avalible = true;
        _avalibleForGernalUse = true;
        // Open to customers: its screens light up.
        Cues::Raise(GetWorld(), Cue::EffectStarted("ScreensOn", _spawnPoint.Get()));
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(false);
    }
}

void PCSlot::MakeitUnavalible() {
    if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
    if (AIManager* manager = _aiManager.Get()) manager->SeatAvalibleAt(this, false);
    if (_avalibleForGernalUse) Cues::Raise(GetWorld(), Cue::EffectStopped("ScreensOn", _spawnPoint.Get()));
    _avalible = false;
    _avalibleForGernalUse = false;
}

void PCSlot::SetPcOnFire() {
    if (SceneObject* fill = _fill.Get()) {
        if (SceneObject* bar = fill->Parent()) bar->SetActive(true);
    }
    FireAmount = totalTimeWaiting;
    if (SceneObject* fire = _fireVFX.Get()) {
        fire->SetActive(true);
        Cues::Raise(GetWorld(), Cue::EffectStarted("Fire", fire));
    }
    isPcOnFire = true;
    SetHearsTriggerStay(true);
    MakeitUnavalible();
}

void PCSlot::Update() {
    // A fire started or put out by writing the flag itself (a script) is listened for from here on.
    if (HearsTriggerStay() != isPcOnFire) SetHearsTriggerStay(isPcOnFire);
    int parts = 0;
    for (bool PCSlot::*present : kPresent) parts += this->*present ? 1 : 0;
    enum Shown { Empty, Unfinished, Ready, Open, InUse, Burning };
    Shown state = parts == 0 ? Empty : Unfinished;
    if (parts == static_cast<int>(PartKinds::kCount)) state = Ready;
    if (_avalibleForGernalUse) state = _avalible ? Open : InUse;
    if (isPcOnFire) state = Burning;
    const int price = state == Open || state == InUse ? Price : 0;
    // What the sign says changes seldom: the sign itself is looked at only then. It is looked up until
    // found, then kept.
    if (state == _shownState && price == _shownPrice) return;
    if (!_marker) _marker = GetComponentInChildren<Marker>();
    Marker* marker = _marker.Get();
    if (marker == nullptr) return;
    _shownState = state;
    _shownPrice = price;
    switch (state) {
        case Empty:
            marker->Show("Empty PC: buy parts", {0.78f, 0.78f, 0.78f, 1.0f}, kNearSign);
            break;
        case Unfinished:
            marker->Show("Needs parts", {0.78f, 0.78f, 0.78f, 1.0f}, kNearSign);
            break;
        case Ready:
            marker->Show("Ready to open", {1.0f, 0.82f, 0.2f, 1.0f}, kFarSign);
            break;
        case Open:
            marker->Show("Open  " + std::to_string(price), {0.3f, 0.86f, 0.42f, 1.0f}, kFarSign);
            break;
        case InUse:
            marker->Show("In use  " + std::to_string(price), {0.4f, 0.68f, 1.0f, 1.0f}, kFarSign);
            break;
        case Burning:
            marker->Show("On fire!", {1.0f, 0.32f, 0.18f, 1.0f}, kFarSign);
            break;
    }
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
    SetHearsTriggerStay(false);
    if (SceneObject* fill = _fill.Get()) {
        if (SceneObject* bar = fill->Parent()) bar->SetActive(false);
    }
    if (SceneObject* fire = _fireVFX.Get()) {
        fire->SetActive(false);
        Cues::Raise(GetWorld(), Cue::EffectStopped("Fire", fire));
    }
    MakeItAvalible(true, Price);
    if (LevelManager* level = LevelManager::i.Get()) {
        bool burning = false;
        GetWorld().ForEachObjectOfType<PCSlot>(
            [&burning](const PCSlot* other) { burning = burning || other->isPcOnFire; });
        if (!burning) level->EndHint(LevelManager::kHintFire);
    }
}

}  // namespace lh
