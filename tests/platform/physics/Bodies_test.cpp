// Simulated bodies falling and resting; kinematic ones staying put.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace lh {

class BodyTest : public ::testing::Test {
  protected:
    // A 0.2 m cube with a body, its centre at `at`.
    Rigidbody* Crate(const Vector3& at) {
        SceneObject* o = world.CreateObject("Crate");
        o->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = Vector3(0.2f);
        return o->AddComponent<Rigidbody>();
    }
    SceneObject* Table(const Vector3& center, const Vector3& size) {
        SceneObject* o = world.CreateObject("Table");
        o->SetPosition(center);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    void Run(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60.0); ++k) world.Step(1.0 / 60);
    }

    Log log;
    World world{log};
    PhysicsWorld& physics = world.AddService<PhysicsWorld>();
};

TEST_F(BodyTest, SimulatedBodyFallsAndLiesOnTheGround) {
    Rigidbody* crate = Crate(Vector3(1, 3, 2));
    world.Step(1.0 / 60);
    EXPECT_LT(crate->GameObject().Position().y, 3.0f);
    EXPECT_FALSE(crate->IsResting());
    Run(2.0);
    const Vector3 p = crate->GameObject().Position();
    EXPECT_NEAR(p.y, 0.1f, 1e-4f);  // bottom face on y = 0
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    EXPECT_TRUE(crate->IsResting());
    EXPECT_EQ(crate->velocity, Vector3(0.0f));
    Run(1.0);
    EXPECT_EQ(crate->GameObject().Position(), p);  // and stays
}

TEST_F(BodyTest, SimulatedBodyComesToRestOnTopOfASolidBoxBelow) {
    Table(Vector3(0, 0.4f, 0), Vector3(1.0f, 0.8f, 1.0f));  // top at 0.8 m
    Rigidbody* crate = Crate(Vector3(0.3f, 2.0f, 0));
    Run(2.0);
    EXPECT_NEAR(crate->GameObject().Position().y, 0.9f, 1e-4f);
    EXPECT_TRUE(crate->IsResting());
}

TEST_F(BodyTest, BodyBesideATableOrAboveATriggerFallsPastIt) {
    Table(Vector3(0, 0.4f, 0), Vector3(1.0f, 0.8f, 1.0f));
    SceneObject* zone = Table(Vector3(3, 0.4f, 0), Vector3(1.0f, 0.8f, 1.0f));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Rigidbody* beside = Crate(Vector3(0.8f, 2.0f, 0));
    Rigidbody* aboveZone = Crate(Vector3(3, 2.0f, 0));
    Run(2.0);
    EXPECT_NEAR(beside->GameObject().Position().y, 0.1f, 1e-4f);
    EXPECT_NEAR(aboveZone->GameObject().Position().y, 0.1f, 1e-4f);
}

TEST_F(BodyTest, RemovingWhatABodyLiesOnLetsItFallFurther) {
    SceneObject* table = Table(Vector3(0, 0.4f, 0), Vector3(1.0f, 0.8f, 1.0f));
    Rigidbody* crate = Crate(Vector3(0, 2.0f, 0));
    Run(2.0);
    ASSERT_NEAR(crate->GameObject().Position().y, 0.9f, 1e-4f);
    table->SetActive(false);
    Run(2.0);
    EXPECT_NEAR(crate->GameObject().Position().y, 0.1f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyStaysWhereTheGamePutsIt) {
    Rigidbody* crate = Crate(Vector3(0, 2.0f, 0));
    crate->isKinematic = true;
    Run(1.0);
    EXPECT_EQ(crate->GameObject().Position(), Vector3(0, 2.0f, 0));
    crate->isKinematic = false;  // let go at run time
    Run(2.0);
    EXPECT_NEAR(crate->GameObject().Position().y, 0.1f, 1e-4f);
}

TEST_F(BodyTest, BodyWithoutCollidersLandsWithItsOriginOnTheGround) {
    SceneObject* o = world.CreateObject("Loose");
    o->SetPosition(Vector3(0, 1, 0));
    o->AddComponent<Rigidbody>();
    Run(1.0);
    EXPECT_NEAR(o->Position().y, 0.0f, 1e-5f);
}

TEST_F(BodyTest, PausedGameHoldsFallingBodies) {
    Rigidbody* crate = Crate(Vector3(0, 2.0f, 0));
    world.GetTime().timeScale = 0.0f;
    Run(1.0);
    EXPECT_EQ(crate->GameObject().Position().y, 2.0f);
}

}  // namespace lh
