// The economy's series: the ledger, the customers, the reviews and the task chain read once a game
// minute, for whichever front end shows or writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/CashManager.h"

namespace lh {

class World;

// One sampled game minute (or the run's unfinished last part of one).
struct EconomyMinute {
    long long seconds = 0;  // game seconds since sampling began, at the minute's end
    int cash = 0;           // the balance at the minute's end
    std::array<std::int64_t, kCashKindCount> earned{};  // in this minute, by kind
    std::array<std::int64_t, kCashKindCount> spent{};
    int stationsOpen = 0;  // at the minute's end
    int served = 0;        // visits that ended this minute: paid, ran off, gave up waiting to pay
    int ranOff = 0;
    int timedOut = 0;
    int rating = -1;     // percent at the minute's end; -1 while the scene has no reviews
    int taskIndex = -1;  // -1 while the scene has no task chain

    std::int64_t Income() const;
    std::int64_t Spending() const;
};

// What customers paid at one station since sampling began.
struct StationIncome {
    std::string station;  // its holder name ("PC1")
    std::int64_t earned = 0;
};

// Reads the game into a row each game minute. Money and customers are counted from the tallies of the
// ledger and the customer manager, so a ledger or manager woken since the last row (a scene reload)
// starts again from its own zero. Allocates only on frames that close a minute.
class EconomySampler {
  public:
    // Starts the minutes at the world's present game time.
    void Begin(const World& world);
    // After each frame: true when another game minute has passed and its row was added.
    bool AfterStep(World& world);
    // Adds the row for the time since the last one, when any has passed (or no row was made yet).
    void Close(World& world);
    // The row the present moment would make, without taking it: money and customers since the last row.
    // With `stations`, also the income per station as it stands now.
    EconomyMinute Peek(World& world, std::vector<StationIncome>* stations = nullptr) const;

    const std::vector<EconomyMinute>& Minutes() const { return _minutes; }
    // Stations in the order they were first paid at, as of the last row.
    const std::vector<StationIncome>& Stations() const { return _stations; }

  private:
    // The tallies a row is counted from, and whose they were.
    struct Tallies {
        const void* ledger = nullptr;
        std::array<std::int64_t, kCashKindCount> earned{};
        std::array<std::int64_t, kCashKindCount> spent{};
        const void* customers = nullptr;
        int served = 0;
        int ranOff = 0;
        int timedOut = 0;
        std::vector<StationIncome> takings;  // the manager's, as of the last row
    };
    // Fills a row for the time since `before` and moves `before` to now.
    static EconomyMinute Sample(World& world, long long seconds, Tallies& before,
                                std::vector<StationIncome>* stations);
    void Take(World& world, long long seconds);
    long long Elapsed(const World& world) const;

    std::vector<EconomyMinute> _minutes;
    std::vector<StationIncome> _stations;
    Tallies _before;
    double _start = 0.0;  // game seconds at Begin
    long long _minutesDone = 0;
};

}  // namespace lh
