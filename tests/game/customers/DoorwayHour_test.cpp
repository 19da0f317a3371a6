// A game hour of the real cafe kept busy: every station open, the door open, fires put out as they
// start, and the door shut for a while in the middle. Customers come in and go out through the one
// doorway all hour long, none of them stands stuck on the way, and the shut door locks nobody in.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/customers/Door.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCSlot.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/SaveStore.h"
#include "tests/desktop/GameplaySession.h"

namespace lh {
namespace {

constexpr int kStations = 8;
// A customer who wants to walk and has got no further than kHeadway in this long is stuck.
constexpr double kStuckSeconds = 10.0;
constexpr float kHeadway = 0.5f;  // m

class DoorwayHourTest : public GameplaySession {
  protected:
    // Every station of the cafe complete, so all can open.
    void BeforeGameplay(SaveStore& store) override {
        for (int k = 1; k <= kStations; ++k) {
            for (std::string_view kind : {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu, GameKeys::Key_mouse, GameKeys::Key_keyborad})
                store.SetInt(std::string(kind) + "PC" + std::to_string(k), 0);
        }
    }
};

TEST_F(DoorwayHourTest, CustomersKeepComingAndGoingThroughTheDoorAndNobodyStaysStuck) {
    World& world = GetWorld();
    std::vector<PCSlot*> stations;
    std::vector<SceneObject*> sprinklers;
    for (PCSlot* s : world.FindObjectsOfType<PCSlot>()) {
        if (!s->GameObject().Path().starts_with("Cafe/")) continue;
        stations.push_back(s);
        // The player's extinguisher, as a jet that is on over a burning station only.
        SceneObject* jet = world.CreateObject("Sprinkler", s->GameObject().Parent());
        jet->SetTag("Water");
        auto* volume = jet->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.8f;
        jet->SetActive(false);
        sprinklers.push_back(jet);
    }
    ASSERT_EQ(static_cast<int>(stations.size()), kStations);
    for (PCSlot* s : stations) s->MakeItAvalible(true, "300");
    Door* door = world.FindObjectOfType<Door>();
    AIManager* manager = world.FindObjectOfType<AIManager>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(manager, nullptr);
    Value result;
    std::string error;
    ASSERT_TRUE(door->CallMethod("OnDoorInteracted", {}, result, error)) << error;
    ASSERT_TRUE(door->_door);

    struct Watch {
        Vector3 from{0.0f};
        double still = 0.0;
        float side = 0.0f;  // z of the last frame: the front wall is at z = 0
    };
    std::map<const AIController*, Watch> watched;
    double longestStill = 0.0;
    std::string longestWho;
    int crossings = 0;
    std::vector<int> endedByQuarter;
    const auto ended = [&] {
        const AIManager::VisitTally& v = manager->Visits();
        return v.served + v.ranOff + v.timedOut;
    };
    const int framesPerQuarter = static_cast<int>(900.0 / Session::kFixedStep + 0.5);
    double shutAfter = -1.0;  // s from closing the door until its leaf stood in the doorway
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int before = ended();
        for (int f = 0; f < framesPerQuarter; ++f) {
            // Half way through the hour the player closes the cafe for five minutes.
            if (quarter == 2 && f == 0) {
                ASSERT_TRUE(door->CallMethod("OnDoorInteracted", {}, result, error)) << error;
                ASSERT_FALSE(door->_door);
            }
            if (quarter == 2 && shutAfter < 0.0 && door->IsShut()) shutAfter = f * Session::kFixedStep;
            if (quarter == 2 && f == static_cast<int>(300.0 / Session::kFixedStep)) {
                ASSERT_TRUE(door->CallMethod("OnDoorInteracted", {}, result, error)) << error;
                ASSERT_TRUE(door->_door);
            }
            for (std::size_t k = 0; k < stations.size(); ++k) {
                const bool burning = stations[k]->isPcOnFire;
                if (sprinklers[k]->ActiveSelf() != burning) sprinklers[k]->SetActive(burning);
            }
            _session->Step();
            for (const AIController* c : world.FindObjectsOfType<AIController>()) {
                const NavMeshAgent* agent = c->GetComponent<NavMeshAgent>();
                Watch& w = watched[c];
                const Vector3 at = c->GameObject().Position();
                if ((w.side < 0.0f) != (at.z < 0.0f) && std::abs(at.x) < 1.5f) ++crossings;
                w.side = at.z;
                // Short of where it was sent, whether its path gets there or ends at a shut door.
                const bool walking = agent != nullptr && agent->IsOnNavMesh() && !agent->IsStopped() &&
                                     glm::distance(at, agent->Destination()) > 1.2f;
                if (!walking || glm::distance(at, w.from) > kHeadway) {
                    w.from = at;
                    w.still = 0.0;
                    continue;
                }
                w.still += Session::kFixedStep;
                if (w.still > longestStill) {
                    longestStill = w.still;
                    longestWho = c->GameObject().Name();
                }
            }
        }
        endedByQuarter.push_back(ended() - before);
    }
    EXPECT_LT(longestStill, kStuckSeconds) << longestWho << " stood stuck on its way";
    // Everyone inside finished their visit and went home, then the leaf swung shut.
    EXPECT_GT(shutAfter, 0.0);
    EXPECT_LT(shutAfter, 300.0);
    // Each quarter of an hour, several visits end at every station (the one with the door shut too,
    // as those inside finish): the doorway never clogs.
    for (std::size_t q = 0; q < endedByQuarter.size(); ++q)
        EXPECT_GE(endedByQuarter[q], 2 * kStations) << "quarter " << q;
    // In and out through the door, two crossings a visit for those who came from the street.
    EXPECT_GE(crossings, 2 * kStations * 4);
}

}  // namespace
}  // namespace lh
