// The fight club's opponents and their return, townspeople knocked down and back on their feet, and the
// restaurant's meals paid out over time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/characters/FightClub.h"
#include "game/characters/FighterAI.h"
#include "game/characters/RespawnAIAfterDeath.h"
#include "game/characters/ResturantManager.h"
#include "game/customers/AIManager.h"
#include "game/state/CashManager.h"
#include "game/state/CashReward.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/ThirdPersonController.h"
#include "tests/support/GameTest.h"

namespace lh {
namespace {

// A 40 x 40 m floor with its navigation mesh, the cash ledger, the customer manager, an object pool and
// the player in the middle; no save store, so the ledger keeps its cash in memory.
class TownTest : public GameTest {
  protected:
    // The services exist before any object is made, and the objects are made inside one load
    // batch. The navigation service is told of the scene only after the batch has ended, when the
    // floor's surface is in place. The step at the end gives the scene one frame before a test
    // body runs.
    void SetUp() override {
        NewWorld().AddService<PhysicsWorld>(*world);
        auto& nav = world->AddService<NavigationService>();
        world->AddService<ObjectPool>();
        world->BeginLoadBatch();
        SceneObject* floor = world->CreateObject("Floor");
        // A slab 0.1 m high centred at -0.05 has its top at y = 0, the height at which the derived
        // fixtures stand their bodies.
        floor->SetPosition({0, -0.05f, 0});
        floor->AddComponent<NavSurface>()->size = Vector3(40, 0.1f, 40);
        cash = world->CreateObject("Managers")->AddComponent<CashManager>();
        world->CreateObject("Customers")->AddComponent<AIManager>();
        SceneObject* playerObject = world->CreateObject("Player");
        playerObject->SetTag("Player");
        player = playerObject->AddComponent<ThirdPersonController>();
        player->staminaRecovery = 0.0f;  // only meals change stamina here
        playerObject->AddComponent<CapsuleCollider>();
        Build();
        world->EndLoadBatch();
        nav.OnSceneLoaded(*world, world->CurrentScene());
        world->Step(kFrame);
    }
    // Hook for a derived fixture's own objects. SetUp calls it inside the load batch, after cash
    // and player are set, so an override can use both and needs no batch of its own.
    virtual void Build() {}
    // Counts captured lines equal to the whole text, not lines that merely contain it. The meal
    // tests use it to count payouts, so they clear the log first where an earlier meal would add
    // to the number.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Captured()) n += line.text == text ? 1 : 0;
        return n;
    }
    static float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

    CashManager* cash = nullptr;
    ThirdPersonController* player = nullptr;
};

// A townsperson 5 m from the player with a cash pick-up template beside it.
class TownspersonTest : public TownTest {
  protected:
    // The pick-up is switched off because it serves only as the template for drops. It carries a
    // CashReward of its own, and left on it would be counted as a dropped pick-up.
    void Build() override {
        SceneObject* pickup = world->CreateObject("CashPickup");
        pickup->AddComponent<CashReward>();
        pickup->AddComponent<SphereCollider>()->isTrigger = true;
        pickup->SetActive(false);
        SceneObject* body = world->CreateObject("Dario");
        body->SetPosition({5, 0, 0});
        fighter = body->AddComponent<MeleeAI>();
        person = body->AddComponent<RespawnAIAfterDeath>();
        person->_CashPrefab = pickup;
        template_ = pickup;
    }
    // Lists the pick-ups lying in the world at this moment. The search by type goes through
    // CashReward components in general, so the active check is what leaves out the template and
    // any pick-up given back to the pool.
    std::vector<SceneObject*> Pickups() const {
        std::vector<SceneObject*> out;
        for (Component* c : world->ComponentsOfType(TypeOf<CashReward>()))
            if (c->GameObject().ActiveInHierarchy()) out.push_back(&c->GameObject());
        return out;
    }
    MeleeAI* fighter = nullptr;
    RespawnAIAfterDeath* person = nullptr;
    SceneObject* template_ = nullptr;
};

// Both rounds use the same body, so the second also shows that a person who has stood up once can
// be knocked down again.
TEST_F(TownspersonTest, KnockedDownDropsOnePickupNearbyAndStandsUpLaterWithMoreHealth) {
    // The drop's distance is drawn from 1 to 2 and the return's from 5 to 19: both ends of each.
    struct Case {
        int drop;
        int back;
    };
    for (const Case c : {Case{1, 5}, Case{2, 19}}) {
        SCOPED_TRACE("drop within " + std::to_string(c.drop) + ", back within " + std::to_string(c.back));
        // Read anew in each round, because standing up may have moved the body and both distances
        // are measured from where it fell.
        const Vector3 lying = fighter->GameObject().Position();
        // The draw is forced before the blow because the drop is made during TakeDamage: the
        // pick-up is looked for right after it, with no step between.
        world->GetRandom().Force(c.drop);
        fighter->TakeDamage(1000);
        ASSERT_TRUE(fighter->isDead);
        const auto pickups = Pickups();
        ASSERT_EQ(pickups.size(), 1u);
        EXPECT_LE(Distance(pickups[0]->Position(), lying), static_cast<float>(c.drop) + 0.05f);
        // Forced again before any time passes, so the draw for the return sees this value and not
        // the one used for the drop.
        world->GetRandom().Force(c.back);
        // The two runs close in on the return from both sides: still down at 24.9 s, on its feet
        // by 25.1 s. A change to the delay of about 25 s has to change both numbers.
        Run(24.9);
        EXPECT_TRUE(fighter->isDead);
        Run(0.2);
        EXPECT_FALSE(fighter->isDead);
        EXPECT_FLOAT_EQ(fighter->health, 100.0f);
        EXPECT_LE(Distance(fighter->GameObject().Position(), lying), static_cast<float>(c.back) + 0.05f);
        world->GetRandom().Free();
        // Picked up before the next round, so each round drops exactly one.
        world->GetService<ObjectPool>()->Give(pickups[0]);
    }
}

// The club on its own object with three opponent templates and the fight spot.
class FightClubTest : public TownTest {
  protected:
    void Build() override {
        club = world->CreateObject("HUD")->AddComponent<FightClub>();
        SceneObject* templates = world->CreateObject("Opponents");
        // Switching off the parent keeps the three opponents inactive, so they act only as
        // templates and the one that fights is the club's _spawnedFighter.
        templates->SetActive(false);
        for (const char* name : {"Rookie", "Bruiser", "Champion"}) {
            SceneObject* body = world->CreateObject(name, templates);
            // Without damage the opponent cannot hurt the player, so a fight ends only when the
            // test strikes the opponent down.
            body->AddComponent<MeleeAI>()->attackDamage = 0.0f;
            body->AddComponent<FighterAI>();
            club->_fighitngAI.emplace_back(body);
        }
        club->_figthingTrigger = world->CreateObject("FightSpot");
        SceneObject* spot = world->CreateObject("FighterSpot");
        spot->SetPosition({0, 0, 3});
        club->_aiFightiPositon = spot;
    }
    FightClub* club = nullptr;
};

// Two timers overlap here: the delayed return of the beaten opponent is still pending when the
// next fight starts. The return has to act on the body of its own fight, not on whichever fighter
// the club holds when the time is up.
TEST_F(FightClubTest, AFightStartedSoonAfterAnotherKeepsItsOpponentWhileTheEndedOneGoesBack) {
    cash->AddCash(20000, false);
    club->StartTournment(0);
    SceneObject* first = club->_spawnedFighter.Get();
    ASSERT_NE(first, nullptr);
    // One blow far above the opponent's health ends the fight within the call, so the flag and the
    // prize can be checked without a step.
    first->GetComponent<MeleeAI>()->TakeDamage(1000);
    EXPECT_FALSE(club->tournmentStarted);
    // The entry for tournament 0 costs 2000 and the win pays 4000, which leaves 22000, enough to
    // enter the next one.
    EXPECT_EQ(cash->_currentCash, 20000 - 2000 + 4000);
    Run(1.0);
    club->StartTournment(1);
    SceneObject* second = club->_spawnedFighter.Get();
    ASSERT_NE(second, nullptr);
    // After one second the beaten body is not yet back in the pool, so the second fight must get
    // another one. The checks on first and second below would contradict each other if they were
    // the same object.
    ASSERT_NE(second, first);
    // This is 1.0 + 1.1 = 2.1 s after the first fight ended but only 1.1 s into the second, so the
    // pending return has come due while the new fight is running.
    Run(1.1);
    EXPECT_FALSE(first->ActiveSelf()) << "the ended fight's opponent goes back to the pool";
    EXPECT_TRUE(second->ActiveSelf()) << "the running fight keeps its opponent";
    EXPECT_TRUE(club->tournmentStarted);
    Run(3.0);
    EXPECT_TRUE(second->ActiveSelf());
}

TEST_F(FightClubTest, StartsOutsideTheListOrDuringAFightChangeNothing) {
    cash->AddCash(20000, false);
    // The list holds three opponents, so 3 is the first index past its end and -1 the first before
    // its start.
    for (int index : {-1, 3, 7}) {
        club->StartTournment(index);
        EXPECT_EQ(club->currentTournment, 0) << index;
        EXPECT_FALSE(club->tournmentStarted) << index;
    }
    // Entering tournament 2 costs 6000, so 20000 becomes 14000. The refused start that follows
    // must neither charge a second fee nor replace the current index.
    club->StartTournment(2);
    EXPECT_EQ(cash->_currentCash, 14000);
    club->StartTournment(0);
    EXPECT_EQ(club->currentTournment, 2);
    EXPECT_EQ(cash->_currentCash, 14000);
    // The fight is paid as the tournament it started as.
    club->_spawnedFighter->GetComponent<MeleeAI>()->TakeDamage(1000);
    // The prize for tournament 2 is 12000. Had the refused start switched the index to 0, the win
    // would have paid 4000.
    EXPECT_EQ(cash->_currentCash, 14000 + 12000);
}

// The restaurant on its own object.
class RestaurantTest : public TownTest {
  protected:
    void Build() override { food = world->CreateObject("Restaurant")->AddComponent<ResturantManager>(); }
    ResturantManager* food = nullptr;
};

// A payout takes 10 from both budgets, and payouts go on while either budget is at 0 or above and
// the player is not full. Fries bring 40 health and 0 stamina: the fourth payout leaves health at
// 0, the fifth at -10, and there it stops with stamina at -50.
TEST_F(RestaurantTest, MealsPayOutTenAndTenEveryTwoSecondsUntilSpentOrFull) {
    struct Case {
        const char* name;
        float health, stamina;  // the player before the meal
        int item;
        int steps;                  // payouts
        int endHealth, endStamina;  // the budgets afterwards
    };
    // The drink brings 50 stamina and no health, so six payouts end at -10 and -60. A player at 80
    // is full after two payouts, which leaves 40 - 20 = 20 of the fries' health unspent. The last
    // row keeps its whole 100.
    const Case cases[] = {
        {"fries from empty budgets", 20, 20, 1, 5, -10, -50},
        {"a drink from empty budgets", 20, 20, 0, 6, -60, -10},
        {"fries for a player nearly full stop once full", 80, 80, 1, 2, 20, -20},
        {"the big meal for a full player starts nothing", 100, 100, 2, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The budgets outlive a meal, as their end values show, so they are cleared to keep one
        // row from feeding the next.
        food->HealthToRestore = 0;
        food->StaminaToRestore = 0;
        player->currentHealth = c.health;
        player->currentStamina = c.stamina;
        // Adds the difference, which may be negative, to bring the cash back to 1000 before every
        // purchase.
        cash->AddCash(1000 - cash->_currentCash, false);
        log.ClearCaptured();
        food->BuyFood(c.item);
        // Six payouts two seconds apart take about 12 s, so 20 s covers the longest row and would
        // also show a payout too many.
        Run(20.0);
        EXPECT_EQ(Count("In While Health Courotine"), c.steps);
        EXPECT_EQ(food->HealthToRestore, c.endHealth);
        EXPECT_EQ(food->StaminaToRestore, c.endStamina);
        EXPECT_FLOAT_EQ(player->currentHealth,
                        std::min(100.0f, c.health + 10.0f * static_cast<float>(c.steps)));
        EXPECT_EQ(cash->_currentCash, 1000 - (c.item == 0 ? 200 : c.item == 1 ? 300 : 500));
    }
}

// The fries leave stamina at -50. Setting that against the drink's 50 would start it at 0 and
// allow a single payout, so a budget below zero must count as spent and not as a debt.
TEST_F(RestaurantTest, ADrinkAfterFriesStillRestoresWhatWasPaidFor) {
    cash->AddCash(1000, false);
    player->currentHealth = 10;
    player->currentStamina = 10;
    food->BuyFood(1);
    Run(20.0);
    ASSERT_EQ(food->StaminaToRestore, -50);
    // The fries have raised the player from 10 to 60. Left there, the player would be full after
    // four more payouts and the count would stop short of six.
    player->currentHealth = 10;
    player->currentStamina = 10;
    log.ClearCaptured();
    food->BuyFood(0);
    Run(20.0);
    EXPECT_EQ(Count("In While Health Courotine"), 6);
    EXPECT_EQ(cash->_currentCash, 500);
}

TEST_F(RestaurantTest, TooLittleCashOrAnUnknownItemBuysNothing) {
    // One short of the 300 that fries cost, which tests the price limit from just below.
    cash->AddCash(299, false);
    food->BuyFood(1);
    // Items run from 0 to 2, so 3 and -1 are the nearest unknown ones on either side. Neither may
    // charge anything or touch a budget.
    food->BuyFood(3);
    food->BuyFood(-1);
    EXPECT_EQ(cash->_currentCash, 299);
    EXPECT_EQ(food->HealthToRestore, 0);
    EXPECT_EQ(food->StaminaToRestore, 0);
    EXPECT_EQ(Count("Adding Health call"), 0);
}

}  // namespace
}  // namespace lh
