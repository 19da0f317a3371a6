// Dispatching customers to stations, the seat list, the pool and the pairs of customer and station.
#include "game/customers/AIManager.h"

#include <algorithm>
#include <string>

#include "game/customers/AIController.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameTypesShared.h"
#include "game/stations/PCSlot.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"

namespace lh {

LH_DEFINE_COMPONENT(AIManager)

void AIManager::Describe(TypeBuilder<AIManager>& t) {
    t.Field("_aiPrefab", &AIManager::_aiPrefab)
        .State("_aiSpawned", &AIManager::_aiSpawned)
        .State("_chairs", &AIManager::_chairs)
        .State("isDoorOpen", &AIManager::isDoorOpen)
        .State("_currentChair", &AIManager::_currentChair)
        .State("robo", &AIManager::robo)
        .Method("CafeDataCount", &AIManager::CafeDataCount)
        .Method("IsChairAvalible", &AIManager::IsChairAvalible)
        .Method("SendAIForChair", &AIManager::SendAIForChair)
        .Method("SpawnAi", &AIManager::SpawnAi)
        .Method("RandomNavSphere", &AIManager::RandomNavSphere)
        .Method("SeatAvalibleAt", &AIManager::SeatAvalibleAt)
        .Method("AiAvalibleForPC", &AIManager::AiAvalibleForPC)
        .Method("PCUsedByAI", &AIManager::PCUsedByAI)
        .Method("AvalibleForMoneyCollection", &AIManager::AvalibleForMoneyCollection);
}

void AIManager::Update() {
    if (!isDoorOpen) return;
    if (!IsChairAvalible()) return;
    // Either way the station found stops being free, so one frame uses up at most one station.
    if (GetWorld().GetRandom().Range(0, 7) != 0) {
        SendAIForChair();
        return;
    }
    _currentChair->SetPcOnFire();
    if (LevelManager* level = LevelManager::i.Get()) level->ShowHint(LevelManager::kHintFire);
}

bool AIManager::IsChairAvalible() {
    if (_chairs.empty()) return false;
    // Looked at every frame: the found station is kept as the current one, and only that one.
    for (const Ref<PCSlot>& chair : _chairs) {
        const PCSlot* station = chair.Get();
        if (station != nullptr && station->_avalible) {
            if (_currentChair != station) _currentChair = chair;
            return true;
        }
    }
    _currentChair.Reset();
    return false;
}

void AIManager::SendAIForChair() {
    LogInfo("sending ai for chair");
    AIController* c = SpawnAi();
    PCSlot* chair = _currentChair.Get();
    if (c == nullptr || chair == nullptr) return;
    _cafeData.emplace_back(c, chair);
    SceneObject* seat = chair->_aiSittingRefence.Get();
    const Vector3 seatPosition = seat != nullptr ? seat->Position() : chair->GameObject().Position();
    c->Init(seatPosition, chair->Price, chair->_standingRefence.Get(), chair->isLeft);
    c->_station = chair;
    chair->_avalible = false;
}

AIController* AIManager::SpawnAi() {
    if (!_aiSpawned.empty()) {
        // The customer that came back last goes out first.
        Ref<AIController> pooled = std::move(_aiSpawned.back());
        _aiSpawned.pop_back();
        if (pooled) return pooled.Get();
    }
    if (_aiPrefab.empty()) {
        if (!_reportedNoTemplates)
            LogError("customer manager " + GameObject().Path() + " has no customer templates in _aiPrefab");
        _reportedNoTemplates = true;
        return nullptr;
    }
    Random& random = GetWorld().GetRandom();
    AIController* original =
        _aiPrefab[static_cast<std::size_t>(random.Range(0, static_cast<int>(_aiPrefab.size()) - 1))].Get();
    const int d = random.Range(1, 19);
    const Vector3 position = RandomNavSphere(GameObject().Position(), static_cast<float>(d), -1);
    if (original == nullptr) return nullptr;
    SceneObject* copy = GetWorld().Instantiate(original->GameObject(), position, IdentityRotation());
    copy->SetName(original->GameObject().Name() + "-" + std::to_string(++_customersMade));
    auto* controller = copy->GetComponent<AIController>();
    controller->_manager = this;
    // Room in the pool (and among the seated) for every customer there is, taken with the copy: one
    // coming back later never grows a list mid-visit.
    _aiSpawned.reserve(static_cast<std::size_t>(_customersMade));
    _cafeData.reserve(static_cast<std::size_t>(_customersMade));
    return controller;
}

Vector3 AIManager::RandomNavSphere(Vector3 origin, float dist, int layermask) {
    Vector3 point = GetWorld().GetRandom().InsideUnitSphere() * dist + origin;
    // Without a navigable point in reach the search's answer is used as it stands: the drawn point.
    if (auto* nav = GetWorld().GetService<NavigationService>())
        nav->SamplePosition(point, dist, layermask, point);
    return point;
}

void AIManager::SeatAvalibleAt(PCSlot* pCSlot, bool v) {
    // Stations open and close many times a minute in a busy cafe: the line is built in a kept buffer.
    _logLine.assign("Chair is ");
    if (pCSlot != nullptr) {
        _logLine.append(pCSlot->GameObject().Name()).append(" (").append(pCSlot->GetType().name).append(")");
    }
    _logLine.append("  ").append(BoolText(v));
    LogInfo(_logLine);
    if (pCSlot == nullptr) return;
    auto listed = std::find_if(_chairs.begin(), _chairs.end(),
                               [pCSlot](const Ref<PCSlot>& c) { return c.Get() == pCSlot; });
    if (v) {
        if (listed == _chairs.end()) _chairs.emplace_back(pCSlot);
        return;
    }
    if (listed != _chairs.end()) _chairs.erase(listed);
    // The pair stays until that customer has finished with the station.
    for (const CafeData& pair : _cafeData) {
        if (pair.pc.Get() != pCSlot) continue;
        if (AIController* customer = pair.ai.Get()) customer->WanderAi();
        break;
    }
}

void AIManager::AiAvalibleForPC(AIController* controller) {
    if (controller != nullptr) _aiSpawned.emplace_back(controller);
}

void AIManager::PCUsedByAI(AIController* controller) {
    auto pair = std::find_if(_cafeData.begin(), _cafeData.end(),
                             [controller](const CafeData& d) { return d.ai.Get() == controller; });
    if (pair == _cafeData.end()) return;
    if (PCSlot* station = pair->pc.Get()) station->_avalible = true;
    _cafeData.erase(pair);
}

void AIManager::CountTakings(const PCSlot* station, int cash) {
    if (station == nullptr) return;
    const std::string& name = station->_selfKey.empty() ? station->GameObject().Name() : station->_selfKey;
    auto row = std::find_if(_takings.begin(), _takings.end(),
                            [&name](const StationTakings& t) { return t.station == name; });
    // A station's first payment makes its row; later ones only add.
    if (row == _takings.end()) row = _takings.insert(_takings.end(), StationTakings{name, 0});
    row->earned += cash;
}

CashCollectingRobot* AIManager::Robo() const {
    return robo.Get();
}

void AIManager::AvalibleForMoneyCollection(SceneObject* npc) {
    if (!robo) robo = GetWorld().FindObjectOfType<CashCollectingRobot>(true);
    if (CashCollectingRobot* robot = robo.Get()) {
        robot->CollectCashFrom(npc);
        return;
    }
    if (!_reportedNoRobot)
        LogError("customer manager " + GameObject().Path() + " finds no CashCollectingRobot in the scene");
    _reportedNoRobot = true;
}

}  // namespace lh
