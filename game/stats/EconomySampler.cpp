// The economy's series: reading the ledger, the customers, the reviews and the task chain.
#include "game/stats/EconomySampler.h"

#include <algorithm>
#include <cmath>

#include "game/cafe/ReviewsCenter.h"
#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "platform/core/World.h"

namespace lh {

namespace {

std::int64_t Sum(const std::array<std::int64_t, kCashKindCount>& values) {
    std::int64_t total = 0;
    for (std::int64_t v : values) total += v;
    return total;
}

}  // namespace

std::int64_t EconomyMinute::Income() const {
    return Sum(earned);
}

std::int64_t EconomyMinute::Spending() const {
    return Sum(spent);
}

void EconomySampler::Begin(const World& world) {
    _start = world.GetTime().time;
    _minutesDone = 0;
    _minutes.clear();
    _stations.clear();
}

long long EconomySampler::Elapsed(const World& world) const {
    // A hair of slack so the 3600th fixed step closes the minute rather than the 3601st.
    return static_cast<long long>(std::floor(world.GetTime().time - _start + 1e-6));
}

bool EconomySampler::AfterStep(World& world) {
    const long long minutes = Elapsed(world) / 60;
    if (minutes <= _minutesDone) return false;
    _minutesDone = minutes;
    Take(world, minutes * 60);
    return true;
}

void EconomySampler::Close(World& world) {
    const long long seconds = Elapsed(world);
    if (_minutes.empty() || seconds > _minutes.back().seconds) Take(world, seconds);
}

EconomyMinute EconomySampler::Peek(World& world, std::vector<StationIncome>* stations) const {
    Tallies scratch = _before;
    if (stations != nullptr) *stations = _stations;
    return Sample(world, Elapsed(world), scratch, stations);
}

void EconomySampler::Take(World& world, long long seconds) {
    _minutes.push_back(Sample(world, seconds, _before, &_stations));
}

EconomyMinute EconomySampler::Sample(World& world, long long seconds, Tallies& before,
                                     std::vector<StationIncome>* stations) {
    EconomyMinute row;
    row.seconds = seconds;
    if (CashManager* ledger = CashManager::i.Get()) {
        if (ledger != before.ledger) {
            before.ledger = ledger;
            before.earned = {};
            before.spent = {};
        }
        row.cash = ledger->_currentCash;
        for (int k = 0; k < kCashKindCount; ++k) {
            const auto kind = static_cast<CashKind>(k);
            row.earned[k] = ledger->Earned(kind) - before.earned[k];
            row.spent[k] = ledger->Spent(kind) - before.spent[k];
            before.earned[k] = ledger->Earned(kind);
            before.spent[k] = ledger->Spent(kind);
        }
    }
    if (auto* manager = world.FindObjectOfType<AIManager>()) {
        if (manager != before.customers) {
            before.customers = manager;
            before.served = before.ranOff = before.timedOut = 0;
            before.takings.clear();
        }
        const AIManager::VisitTally& visits = manager->Visits();
        row.stationsOpen = static_cast<int>(manager->_chairs.size());
        row.served = visits.served - before.served;
        row.ranOff = visits.ranOff - before.ranOff;
        row.timedOut = visits.timedOut - before.timedOut;
        before.served = visits.served;
        before.ranOff = visits.ranOff;
        before.timedOut = visits.timedOut;
        // The manager's rows only grow and keep their order, so the kept copy lines up with them.
        const std::vector<AIManager::StationTakings>& takings = manager->Takings();
        for (std::size_t s = 0; s < takings.size(); ++s) {
            if (s == before.takings.size()) before.takings.push_back({takings[s].station, 0});
            const std::int64_t added = takings[s].earned - before.takings[s].earned;
            before.takings[s].earned = takings[s].earned;
            if (stations == nullptr || added == 0) continue;
            auto total = std::find_if(stations->begin(), stations->end(), [&](const StationIncome& kept) {
                return kept.station == takings[s].station;
            });
            if (total == stations->end())
                total = stations->insert(stations->end(), StationIncome{takings[s].station, 0});
            total->earned += added;
        }
    }
    if (auto* reviews = world.FindObjectOfType<ReviewsCenter>()) row.rating = reviews->userRating;
    if (LevelManager* level = LevelManager::i.Get()) row.taskIndex = level->_currentTaskIndex;
    return row;
}

}  // namespace lh
