// A world with a navigation service and helpers to lay out floors, walls and agents in code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavigationService.h"

namespace lh::navtest {

inline constexpr double kFrame = 1.0 / 60.0;  // s

class NavSceneTest : public ::testing::Test {
  protected:
    NavSceneTest() { log.SetMuted(true); }

    // A level floor whose top face is at height topY.
    SceneObject* Floor(Vector3 center, Vector3 size, float topY = 0.0f, int area = 0) {
        SceneObject* o = world.CreateObject("Floor" + std::to_string(++_count));
        o->SetPosition({center.x, topY - size.y * 0.5f, center.z});
        auto* s = o->AddComponent<NavSurface>();
        s->size = size;
        s->area = area;
        return o;
    }
    // An obstacle box standing on the floor at y = 0, turned yawDegrees about the vertical.
    SceneObject* Wall(Vector3 center, Vector3 size, float yawDegrees = 0.0f) {
        SceneObject* o = world.CreateObject("Wall" + std::to_string(++_count));
        o->SetPosition({center.x, size.y * 0.5f, center.z});
        o->SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
        auto* s = o->AddComponent<NavSurface>();
        s->size = size;
        s->walkable = false;
        return o;
    }
    // A standing agent; it goes onto the mesh at once when there is one, else at the next build.
    NavMeshAgent* Agent(Vector3 at) {
        SceneObject* o = world.CreateObject("Walker" + std::to_string(++_count));
        o->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Builds the mesh the way a scene load does.
    void Loaded() { nav.OnSceneLoaded(world, world.CurrentScene()); }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.Step(kFrame);
    }
    // Steps until the agent stands at its destination or the time runs out; the seconds it took.
    double RunUntilArrived(const NavMeshAgent& agent, double limit) {
        double t = 0.0;
        while (t < limit && !(agent.HasPath() && agent.RemainingDistance() == 0.0f)) {
            world.Step(kFrame);
            t += kFrame;
        }
        return t;
    }

    Log log;
    World world{log};
    NavigationService& nav = world.AddService<NavigationService>();

  private:
    int _count = 0;
};

}  // namespace lh::navtest
