// The customer manager: sends customers to free stations while the door is open, now and then lights a
// fire instead, and keeps the pool of customers between visits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/customers/CafeData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIController;
class CashCollectingRobot;
class PCSlot;

// The gameplay scene's one customer manager, found by searching the scene. Each frame while the door is
// open it serves the earliest-opened free station: one time in eight that station catches fire, else a
// customer (pooled, or a new copy of a template appearing within 19 m of the manager) is sent to it.
// Customers are never destroyed: after a visit they come back to `_aiSpawned`.
class AIManager : public Component {
    LH_COMPONENT(AIManager, Component)
  public:
    std::vector<Ref<AIController>> _aiPrefab;   // customer templates; at least one
    std::vector<Ref<AIController>> _aiSpawned;  // the pool: inactive customers, in the order they came back
    std::vector<Ref<PCSlot>> _chairs;           // the seat list: open stations, in the order they opened
    std::vector<CafeData> _cafeData;            // customers not yet finished with their station
    bool isDoorOpen = false;                    // set by the door

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AIManager>& t);
    // The dispatch: while the door is open, the earliest-opened free station is served, one a frame.
    void Update() override;

    // A point of the navigation mesh near a random point within `dist` m of `origin`, among the areas
    // `layermask` allows (-1: all).
    Vector3 RandomNavSphere(Vector3 origin, float dist, int layermask);
    // A station opens (true) or closes (false); a customer seated at a closing station stands up.
    void SeatAvalibleAt(PCSlot* pCSlot, bool v);
    // A customer has walked back after its visit and joins the pool.
    void AiAvalibleForPC(AIController* controller);
    // A customer has finished with its station (paid, gave up or ran off): the station is free again.
    void PCUsedByAI(AIController* controller);
    // A customer starts waiting to pay; the cash robot hears of it through its payment trigger.
    void AvalibleForMoneyCollection(SceneObject* npc);
    // The scene's cash robot once a customer has waited to pay, else null.
    CashCollectingRobot* Robo() const;
    // Pairs still open, for scripts and the inspector.
    int CafeDataCount() const { return static_cast<int>(_cafeData.size()); }

    // How visits ended since this manager woke, for reports: paid, ran off unpaid (caught or not), or
    // gave up waiting to pay.
    struct VisitTally {
        int served = 0;
        int ranOff = 0;
        int timedOut = 0;
    };
    const VisitTally& Visits() const { return _visits; }
    VisitTally& CountVisits() { return _visits; }

    // What the customers paid at one station since this manager woke, for reports.
    struct StationTakings {
        std::string station;  // the station's holder name ("PC1")
        std::int64_t earned = 0;
    };
    // Stations in the order they were first paid at.
    const std::vector<StationTakings>& Takings() const { return _takings; }
    // A customer paid `cash` for a visit at `station` (null: a station gone since; not counted).
    void CountTakings(const PCSlot* station, int cash);

  private:
    std::string _logLine;  // kept between seat-list log lines, so building one needs no heap
    // Finds the earliest-opened free station into `_currentChair`.
    bool IsChairAvalible();
    // Sends a customer to `_currentChair`.
    void SendAIForChair();
    // A pooled customer, or a new one near the manager.
    AIController* SpawnAi();

    Ref<PCSlot> _currentChair;      // the station the last search found; none when it found nothing
    Ref<CashCollectingRobot> robo;  // looked up the first time a customer waits to pay
    VisitTally _visits;             // run-time tallies, never saved
    std::vector<StationTakings> _takings;
    int _customersMade = 0;  // numbers the copies ("CustomerA-1", …) so log lines and scripts tell them apart
    bool _reportedNoTemplates = false;  // the missing-template error is said once
    bool _reportedNoRobot = false;      // the missing-robot error is said once
};

}  // namespace lh
