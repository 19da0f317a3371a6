// The customer manager's dispatch: the door, the seat list order, the one-in-eight fire, the pool and
// the pairs of customer and station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/customers/AIController.h"
#include "game/customers/AIManager.h"
#include "game/progress/LevelManager.h"
#include "game/state/GameKeys.h"
#include "game/stations/PCSlot.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

// A listed int field, private ones included, as scripts read it.
int CallInt(const Component& c, const char* field) {
    // The lookup result is used without a null check, so the name must be one the type lists, and
    // std::get<int> accepts only a value that holds an int.
    return std::get<int>(c.GetType().FindField(field)->get(c));
}
// Calls a listed method without arguments, as delayed calls do.
void Call(Component& c, const char* method) {
    // A failed ASSERT in a helper returns from the helper alone, so the test itself carries on
    // with the failure recorded.
    Value result;
    std::string error;
    ASSERT_TRUE(c.CallMethod(method, {}, result, error)) << error;
}

// A scene with the manager far from the stations, two customer templates and a row of complete
// stations; there is no navigation mesh, so customers stay where they appear.
class DispatchTest : public GameTest {
  protected:
    void SetUp() override {
        OpenFreshSave("lanhouse_dispatch_");
        NewWorld();
    }
    // Builds the scene with `count` complete stations PC1…PCn.
    void Load(int count) {
        // Six keys are written per station, so Load(2) stores twelve zeros, for PC1 and PC2. They
        // go in before the components are created, so a station can find its parts from its first
        // read on.
        for (int k = 1; k <= count; ++k) {
            for (std::string_view kind : {GameKeys::Key_table, GameKeys::Key_chair, GameKeys::Key_monitor,
                                          GameKeys::Key_cpu, GameKeys::Key_mouse, GameKeys::Key_keyborad})
                store->SetInt(std::string(kind) + "PC" + std::to_string(k), 0);
        }
        // Component fields are filled in after AddComponent, so the whole scene is wired inside
        // one batch and the first step comes after the batch ends.
        world->BeginLoadBatch();
        SceneObject* managerObject = world->CreateObject("Customers");
        // The stations stand along the x axis at z = 0; PC3, at (9, 0, 0), is about 135 m from
        // here. A customer's position therefore tells whether it appeared by the manager or at a
        // station.
        managerObject->SetPosition({100, 0, 100});
        manager = managerObject->AddComponent<AIManager>();
        SceneObject* templates = world->CreateObject("Templates");
        // The inactive parent keeps both templates out of the count in Customers(), which the
        // tests expect to be 0 before anybody is sent.
        templates->SetActive(false);
        for (const char* name : {"CustomerA", "CustomerB"}) {
            SceneObject* body = world->CreateObject(name, templates);
            auto* customer = body->AddComponent<AIController>();
            SceneObject* payment = world->CreateObject("Payment", body);
            payment->SetActive(false);
            customer->_moneyCollectionTrigger = payment;
            SceneObject* bar = world->CreateObject("WaitingBar", body);
            bar->SetActive(false);
            customer->_fill = world->CreateObject("Fill", bar);
            manager->_aiPrefab.emplace_back(customer);
        }
        SceneObject* banner = world->CreateObject("TaskBanner");
        level = world->CreateObject("Level")->AddComponent<LevelManager>();
        level->_taskText = world->CreateObject("Line", banner)->AddComponent<Text>();
        for (int k = 1; k <= count; ++k) {
            SceneObject* holder = world->CreateObject("PC" + std::to_string(k));
            holder->SetPosition({3.0f * static_cast<float>(k), 0, 0});
            world->CreateObject("SpawnPoint", holder);
            auto* slot = world->CreateObject("Slot", holder)->AddComponent<PCSlot>();
            slot->_aiSittingRefence = world->CreateObject("Seat", &slot->GameObject());
            slot->_standingRefence = world->CreateObject("Stand", &slot->GameObject());
            slot->_fireVFX = world->CreateObject("Fire", &slot->GameObject());
            Got(slot->_fireVFX).SetActive(false);
            stations.push_back(slot);
        }
        world->EndLoadBatch();
        world->Step(kFrame);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) world->Step(kFrame);
    }
    int Customers() const { return world->CountLive(AIController::StaticType()); }
    AIController* CustomerAt(const PCSlot* station) const {
        // A station without a customer has no pair and gives null, so tests assert on the result
        // before they dereference it.
        for (const CafeData& pair : manager->_cafeData) {
            if (pair.pc.Get() == station) return pair.ai.Get();
        }
        return nullptr;
    }

    AIManager* manager = nullptr;
    LevelManager* level = nullptr;
    std::vector<PCSlot*> stations;
};

TEST_F(DispatchTest, ClosedDoorSendsNobodyAndLightsNoFire) {
    Load(3);
    for (PCSlot* s : stations) s->MakeItAvalible(true, "300");
    world->GetRandom().Force(0);  // every dispatch would be a fire
    // At one dispatch a frame, three frames with an open door would light all three stations, so
    // 120 leave a wide margin.
    Frames(120);
    EXPECT_EQ(Customers(), 0);
    for (PCSlot* s : stations) {
        EXPECT_FALSE(s->isPcOnFire);
        EXPECT_TRUE(s->_avalible);
    }
}

TEST_F(DispatchTest, FreeStationsAreServedOneAFrameInTheOrderTheyOpened) {
    Load(3);
    // Indexed by station, not by opening order: k = 2 opens PC3 first with "300", then PC1 gets
    // "100" and PC2 "200". A customer paired with the wrong station would show up as a wrong
    // rewardForPC.
    const int prices[] = {100, 200, 300};
    // Opened out of scene order: PC3, PC1, PC2.
    for (int k : {2, 0, 1})
        stations[static_cast<std::size_t>(k)]->MakeItAvalible(true, std::to_string(prices[k]));
    manager->isDoorOpen = true;
    world->GetRandom().Force(3);  // not 0: customers, never fire
    std::vector<const PCSlot*> served;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        // A station counts as served once its _avalible flag drops. The flag stays down while the
        // customer is there, so the search keeps a station from being added again on later frames.
        // Two stations taken in one frame would fail the size check below.
        for (PCSlot* s : stations) {
            if (!s->_avalible && std::find(served.begin(), served.end(), s) == served.end())
                served.push_back(s);
        }
        EXPECT_EQ(static_cast<int>(served.size()), frame + 1) << "one station per frame";
    }
    EXPECT_EQ(served, (std::vector<const PCSlot*>{stations[2], stations[0], stations[1]}));
    EXPECT_EQ(Customers(), 3);
    ASSERT_EQ(manager->_cafeData.size(), 3U);
    for (int k = 0; k < 3; ++k) {
        const AIController* customer = CustomerAt(stations[static_cast<std::size_t>(k)]);
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(CallInt(*customer, "rewardForPC"), prices[k]);
        // Customers do not move in this scene, so this measures where they appeared: within 19 m
        // of the manager, with 0.01 m for rounding. One placed at its station would be over 130 m
        // off.
        EXPECT_LT(glm::distance(customer->GameObject().Position(), manager->GameObject().Position()), 19.01f);
    }
    Frames(10);
    EXPECT_EQ(Customers(), 3) << "no station is free, so nobody else is sent";
}

TEST_F(DispatchTest, DrawOfZeroSetsTheFirstFreeStationOnFireInsteadOfSendingACustomer) {
    Load(2);
    for (PCSlot* s : stations) s->MakeItAvalible(true, "300");
    manager->isDoorOpen = true;
    world->GetRandom().Force(0);
    Frames(1);
    EXPECT_TRUE(stations[0]->isPcOnFire);
    EXPECT_FALSE(stations[1]->isPcOnFire);
    EXPECT_EQ(Got(level->_taskText).text, "Pc is On Fire Use Fire Extinguisher To Extinguish it");
    EXPECT_EQ(Customers(), 0);
    EXPECT_EQ(manager->_chairs.size(), 1U) << "a burning station leaves the seat list";
    // With the first station gone from the seat list, the second is now at its front and the same
    // forced draw lights it.
    Frames(1);
    EXPECT_TRUE(stations[1]->isPcOnFire);
}

TEST_F(DispatchTest, PoolHandsOutTheCustomerThatCameBackLast) {
    Load(2);
    for (PCSlot* s : stations) s->MakeItAvalible(true, "300");
    manager->isDoorOpen = true;
    world->GetRandom().Force(3);
    Frames(2);
    AIController* a = CustomerAt(stations[0]);
    AIController* b = CustomerAt(stations[1]);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // The door is shut first so that no frame can send a customer to a station freed by the loop
    // below.
    manager->isDoorOpen = false;
    // The order matters: a goes back to the pool before b, which makes b the last one in and the
    // one expected out first. For each, the pair is ended before the customer is switched off.
    for (AIController* c : {a, b}) {
        manager->PCUsedByAI(c);
        Call(*c, "DisableSelf");
    }
    ASSERT_EQ(manager->_aiSpawned.size(), 2U);
    EXPECT_EQ(Customers(), 0);
    // Counted with both customers already in the pool, so a new customer made by the next dispatch
    // would raise the number.
    const std::size_t objects = world->ObjectCount();
    // Closing the second station leaves one free seat, so the single frame below can take only one
    // customer from the pool.
    stations[1]->MakeItAvalible(false, "0");
    manager->isDoorOpen = true;
    Frames(1);
    EXPECT_EQ(CustomerAt(stations[0]), b);
    EXPECT_TRUE(b->GameObject().ActiveSelf());
    EXPECT_FALSE(a->GameObject().ActiveSelf());
    EXPECT_EQ(world->ObjectCount(), objects) << "a pooled customer was reused, none made";
}

TEST_F(DispatchTest, ClosingAStationStandsItsCustomerUpAndSendsNobodyElse) {
    Load(1);
    PCSlot* station = stations[0];
    station->MakeItAvalible(true, "300");
    manager->isDoorOpen = true;
    world->GetRandom().Force(3);  // the customer will wait to pay
    Frames(1);
    AIController* customer = CustomerAt(station);
    ASSERT_NE(customer, nullptr);
    station->MakeItAvalible(false, "300");
    EXPECT_TRUE(customer->_waitingToCollectReward);
    EXPECT_TRUE(Got(customer->_moneyCollectionTrigger).ActiveSelf());
    EXPECT_EQ(CustomerAt(station), customer) << "the pair stays until the customer has finished";
    EXPECT_TRUE(manager->_chairs.empty());
    // The seat list is empty although the door is still open, so thirty more frames must leave the
    // count at one.
    Frames(30);
    EXPECT_EQ(Customers(), 1);
}

TEST_F(DispatchTest, FinishingWithoutAPairChangesNothing) {
    Load(1);
    stations[0]->MakeItAvalible(true, "300");
    manager->isDoorOpen = true;
    world->GetRandom().Force(3);
    Frames(1);
    // The template itself was never sent to a station, so it is a valid customer that appears in
    // no pair.
    AIController* stranger = manager->_aiPrefab[0].Get();
    manager->PCUsedByAI(stranger);
    EXPECT_EQ(manager->_cafeData.size(), 1U);
    // If the call had freed the station by mistake, the next frame could send a second customer to
    // an occupied seat.
    EXPECT_FALSE(stations[0]->_avalible);
}

}  // namespace
}  // namespace lh
