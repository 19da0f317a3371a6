// Customers keep out of each other's way: groups walking head-on, a file through the doorway, two meeting
// in the doorway, a row of people heading for neighbouring spots, all at the game's customer size and speed.
#include "platform/nav/NavCrowd.h"

#include "tests/platform/nav/NavTestLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

namespace lh {
namespace {

using namespace navtest;

constexpr float kFrame = 1.0f / 60.0f;  // s

// As content/prefabs/customer.json walks them.
NavAgentParams Customer() {
    NavAgentParams p;
    p.radius = 0.3f;
    p.height = 1.8f;
    p.speed = 2.2f;
    p.acceleration = 8.0f;
    return p;
}

struct Walk {
    glm::vec3 from;
    glm::vec3 to;
};

struct Scene {
    const char* name;
    std::vector<Walk> walks;
    float seconds;  // long enough for everyone to get there with room to spare
};

// Head-on: two groups of five crossing the south room in opposite directions along the same lines.
Scene HeadOn() {
    Scene s{"head-on groups", {}, 10.0f};
    for (int k = 0; k < 5; ++k) {
        const float z = 0.8f + 0.85f * static_cast<float>(k);
        s.walks.push_back({{1.0f, 0.0f, z}, {9.0f, 0.0f, z}});
        s.walks.push_back({{9.0f, 0.0f, z}, {1.0f, 0.0f, z}});
    }
    return s;
}

// A file of six from the south room's corner through the 1.5 m doorway to spots in the north room.
Scene ThroughTheDoor() {
    Scene s{"file through the doorway", {}, 16.0f};
    for (int k = 0; k < 6; ++k) {
        const float f = static_cast<float>(k);
        s.walks.push_back(
            {{1.0f + 0.8f * static_cast<float>(k % 3), 0.0f, 1.0f + 0.9f * static_cast<float>(k / 3)},
             {1.0f + 0.75f * f, 0.0f, 6.5f}});
    }
    return s;
}

// Two people face to face in the doorway, each heading for the room behind the other: the crowd's
// steering alone holds them there chest to chest for good; one has to step aside.
Scene FaceToFaceInTheDoorway() {
    return {"face to face in the doorway",
            {{{7.75f, 0.0f, 4.7f}, {7.75f, 0.0f, 8.5f}}, {{7.75f, 0.0f, 5.3f}, {7.75f, 0.0f, 1.5f}}},
            15.0f};
}

// Eight people from all round the room to a row of spots 0.7 m apart, as at a row of desks.
Scene ToARow() {
    Scene s{"row of spots", {}, 10.0f};
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k);
        const glm::vec3 from =
            k % 2 == 0 ? glm::vec3(0.6f + 1.1f * f, 0.0f, 0.6f) : glm::vec3(9.4f - 1.1f * f, 0.0f, 4.4f);
        s.walks.push_back({from, {2.5f + 0.7f * f, 0.0f, 2.5f}});
    }
    return s;
}

TEST(CrowdSpacing, CustomersPassEachOtherWithoutPilingUpAndAllArrive) {
    NavMeshBuildResult level = BuildLevel();
    ASSERT_TRUE(level.Ok()) << level.error;
    for (const Scene& scene : {HeadOn(), ThroughTheDoor(), FaceToFaceInTheDoorway(), ToARow()}) {
        NavCrowd crowd(*level.mesh);
        std::vector<NavAgentId> ids;
        for (const Walk& w : scene.walks) {
            const std::optional<NavAgentId> id = crowd.AddAgent(w.from, Customer());
            ASSERT_TRUE(id.has_value()) << scene.name;
            ASSERT_TRUE(crowd.SetDestination(*id, w.to)) << scene.name;
            ids.push_back(*id);
        }
        const float bodies = 2.0f * Customer().radius;
        float closest = 1e9f;     // m, nearest two centres ever came
        float overlapSum = 0.0f;  // m·frames, how deep and how long bodies overlapped
        const int frames = static_cast<int>(scene.seconds / kFrame);
        for (int f = 0; f < frames; ++f) {
            crowd.Update(kFrame);
            for (std::size_t a = 0; a < ids.size(); ++a) {
                for (std::size_t b = a + 1; b < ids.size(); ++b) {
                    const glm::vec3 d = crowd.Position(ids[a]) - crowd.Position(ids[b]);
                    const float gap = std::sqrt(d.x * d.x + d.z * d.z);
                    closest = std::min(closest, gap);
                    overlapSum += std::max(0.0f, bodies - gap);
                }
            }
        }
        int arrived = 0;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const glm::vec3 d = crowd.Position(ids[k]) - scene.walks[k].to;
            arrived += std::sqrt(d.x * d.x + d.z * d.z) < 0.35f ? 1 : 0;
        }
        // A couple of centimetres of overlap while squeezing past is invisible; piling up is not.
        EXPECT_GE(closest, 0.8f * bodies) << scene.name;
        EXPECT_LT(overlapSum * kFrame, 0.1f) << scene.name;
        EXPECT_EQ(arrived, static_cast<int>(ids.size())) << scene.name;
    }
}

}  // namespace
}  // namespace lh
