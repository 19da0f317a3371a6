// A PC station's seat side (opening, closing, fire) and the reading of its parts record.
#include "game/stations/PCSlot.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameKeys.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(PCSlot)

namespace {

// No catalogue lists anywhere near this many models of one kind; a stored index above it is damage.
constexpr int kMaxModelIndex = 999;

// A price typed in the edit screen: an optional sign and decimal digits, blanks around allowed. Anything
// else, or a number that does not fit, is not a price.
bool ParsePrice(std::string_view text, int& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

void PCSlot::Describe(TypeBuilder<PCSlot>& t) {
    t.Field("_fireVFX", &PCSlot::_fireVFX)
        .Field("_fixFX", &PCSlot::_fixFX)
        .Field("_aiSittingRefence", &PCSlot::_aiSittingRefence)
        .Field("_standingRefence", &PCSlot::_standingRefence)
        .Field("_avalible", &PCSlot::_avalible)
        .Field("_avalibleForGernalUse", &PCSlot::_avalibleForGernalUse)
        .Field("_aiManager", &PCSlot::_aiManager)
        .Field("Price", &PCSlot::Price)
        .Field("isPcOnFire", &PCSlot::isPcOnFire)
        .Field("FireAmount", &PCSlot::FireAmount)
        .Field("_fill", &PCSlot::_fill)
        .Field("totalTimeWaiting", &PCSlot::totalTimeWaiting)
        .Field("isLeft", &PCSlot::isLeft)
        .Field("_spawnPoint", &PCSlot::_spawnPoint)
        .Field("_selfKey", &PCSlot::_selfKey)
        .Field("_checkTable", &PCSlot::_checkTable)
        .Field("_checkChair", &PCSlot::_checkChair)
        .Field("_checkMonitor", &PCSlot::_checkMonitor)
        .Field("_checkCpu", &PCSlot::_checkCpu)
        .Field("_checkMouse", &PCSlot::_checkMouse)
        .Field("_checkKeboard", &PCSlot::_checkKeboard)
        .Field("_allComponentThere", &PCSlot::_allComponentThere)
        .Method("SetPcOnFire", &PCSlot::SetPcOnFire)
        .Method("MakeItAvalible", &PCSlot::MakeItAvalible)
        .Method("MakeitUnavalible", &PCSlot::MakeitUnavalible)
        .Method("CheckAllComponentThere", &PCSlot::CheckAllComponentThere)
        .Method("CheckForPc", &PCSlot::CheckForPc);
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

void PCSlot::CheckForPc() {
    Price = 0;
    if (_selfKey.empty()) return;
    SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    struct Entry {
        std::string_view kindText;
        bool PCSlot::*present;
    };
    // The record's order, which is also the order the price is summed in.
    static constexpr Entry kRecord[] = {
        {GameKeys::Key_table, &PCSlot::_checkTable},     {GameKeys::Key_chair, &PCSlot::_checkChair},
        {GameKeys::Key_monitor, &PCSlot::_checkMonitor}, {GameKeys::Key_cpu, &PCSlot::_checkCpu},
        {GameKeys::Key_mouse, &PCSlot::_checkMouse},     {GameKeys::Key_keyborad, &PCSlot::_checkKeboard},
    };
    std::int64_t price = 0;
    for (const Entry& e : kRecord) {
        const std::string key = std::string(e.kindText) + _selfKey;
        const int index = store->GetInt(key, -1);
        if (index == -1) continue;
        if (index < 0 || index > kMaxModelIndex) {
            LogError("PC station " + _selfKey + ": stored \"" + key + "\" = " + std::to_string(index) +
                     " is not a model index (0 to " + std::to_string(kMaxModelIndex) +
                     " or -1); the station counts as having no such part");
            continue;
        }
        price += 50 * (static_cast<std::int64_t>(index) + 1);
        this->*e.present = true;
        // Placing the stored part in the world is the part spawner's, with the station's parts side.
    }
    Price = static_cast<int>(price);
    if (CheckAllComponentThere()) {
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(true);
    }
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
    if (!_avalibleForGernalUse) {
        if (!_aiManager) _aiManager = GetWorld().FindObjectOfType<AIManager>();
        if (AIManager* manager = _aiManager.Get()) manager->SeatAvalibleAt(this, true);
        // A station that is already open keeps `_avalible`: a customer on it stays.
        _avalible = true;
        _avalibleForGernalUse = true;
        if (SceneObject* marker = _fixFX.Get()) marker->SetActive(false);
    }
    int parsed = 0;
    Price = ParsePrice(price, parsed) ? parsed : 0;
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
    if (LevelManager* level = LevelManager::i.Get()) level->HideTask();
}

}  // namespace lh
