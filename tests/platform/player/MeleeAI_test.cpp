// The melee opponent: taking damage and dying, and chasing and hitting the player.
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

// Counts how often its method is called through a binding.
class DeathCounter : public Component {
    LH_COMPONENT(DeathCounter, Component)
  public:
    int deaths = 0;
    static void Describe(TypeBuilder<DeathCounter>& t) { t.Method("Died", &DeathCounter::Died); }
    void Died() { ++deaths; }
};
LH_DEFINE_COMPONENT(DeathCounter)

namespace {

class MeleeAITest : public ::testing::Test {
  protected:
    MeleeAITest() {
        SceneObject* p = world.CreateObject("Player");
        p->SetTag("Player");
        player = p->AddComponent<ThirdPersonController>();
        SceneObject* e = world.CreateObject("Thug");
        e->SetPosition(Vector3(10, 0, 0));
        ai = e->AddComponent<MeleeAI>();
        counter = world.CreateObject("Game")->AddComponent<DeathCounter>();
        Binding b;
        b.target = counter;
        b.method = "Died";
        ai->onDead.push_back(b);
    }
    void Run(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60.0 + 0.5); ++k) world.Step(1.0 / 60);
    }

    Log log;
    World world{log};
    ThirdPersonController* player = nullptr;
    MeleeAI* ai = nullptr;
    DeathCounter* counter = nullptr;
};

TEST_F(MeleeAITest, LosesHealthAndDiesOnceUntilReset) {
    ai->TakeDamage(30.0f);
    EXPECT_FLOAT_EQ(ai->health, 70.0f);
    ai->AddHealth(50.0f);
    EXPECT_FLOAT_EQ(ai->health, 100.0f);  // never past the maximum
    ai->TakeDamage(100.0f);
    EXPECT_TRUE(ai->isDead);
    EXPECT_FLOAT_EQ(ai->health, 0.0f);
    ai->TakeDamage(10.0f);
    EXPECT_EQ(counter->deaths, 1);
    ai->ResetDead();
    EXPECT_FALSE(ai->isDead);
    EXPECT_FLOAT_EQ(ai->health, 100.0f);
    ai->TakeDamage(200.0f);
    EXPECT_EQ(counter->deaths, 2);
}

TEST_F(MeleeAITest, ClosesInOnThePlayerAndHitsOnItsCooldown) {
    ai->moveSpeed = 4.0f;
    ai->attackRange = 1.5f;
    ai->attackDamage = 10.0f;
    ai->attackCooldown = 1.0f;
    ASSERT_TRUE(ai->TargetPlayer());
    Run(1.0);
    EXPECT_NEAR(ai->GameObject().Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(ai->GameObject().Forward(), Vector3(-1, 0, 0)), 0.0f,
                1e-4f);  // facing the player
    EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
    Run(1.2);  // in reach by now, the first hit lands at once
    EXPECT_GE(ai->GameObject().Position().x, 0.9f * 1.5f - 1e-4f);  // stops short of walking into the player
    EXPECT_FLOAT_EQ(player->currentHealth, 90.0f);
    Run(3.0);
    EXPECT_FLOAT_EQ(player->currentHealth, 60.0f);
    // Dead, it stops; so it does once the player is down.
    ai->TakeDamage(100.0f);
    Run(3.0);
    EXPECT_FLOAT_EQ(player->currentHealth, 60.0f);
    ai->ResetDead();
    player->AddHealth(-60.0f);
    const int landed = ai->HitsLanded();
    Run(3.0);
    EXPECT_EQ(ai->HitsLanded(), landed);
}

TEST_F(MeleeAITest, WithoutATargetItStandsStill) {
    Run(1.0);
    EXPECT_EQ(ai->GameObject().Position(), Vector3(10, 0, 0));
    ai->SetCurrentTarget(&player->GameObject());
    player->GameObject().SetActive(false);
    Run(1.0);
    EXPECT_EQ(ai->GameObject().Position(), Vector3(10, 0, 0));
}

}  // namespace
}  // namespace lh
