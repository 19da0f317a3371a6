// The cue queue: what a front end drains, in order, and what a queue nobody drains keeps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Cues.h"
#include "platform/core/World.h"

namespace lh {
namespace {

TEST(CuesTest, AFrontEndDrainsWhatWasRaisedOnceAndInOrderStampedWithGameTime) {
    Log log;
    World world{log};
    auto& cues = world.AddService<Cues>();
    SceneObject* station = world.CreateObject("Fire");
    world.GetTime().time = 12.5;
    Cues::Raise(world, Cue::EffectStarted("Fire", station));
    Cues::Raise(world, Cue::Coins(nullptr, station, 75));
    Cues::Raise(world, Cue::EffectStopped("Fire", station));

    std::vector<CueKind> kinds;
    cues.Drain([&](const Cue& cue) {
        kinds.push_back(cue.kind);
        EXPECT_EQ(cue.time, 12.5);
    });
    EXPECT_EQ(kinds, (std::vector<CueKind>{CueKind::EffectStarted, CueKind::Coins, CueKind::EffectStopped}));
    int again = 0;
    cues.Drain([&](const Cue&) { ++again; });
    EXPECT_EQ(again, 0);
}

TEST(CuesTest, AQueueNobodyDrainsKeepsTheNewestAndCountsWhatItDropped) {
    Cues cues;
    for (int k = 0; k < static_cast<int>(Cues::kCapacity) + 5; ++k) {
        Cue cue = Cue::Coins(nullptr, nullptr, k);
        cues.Push(cue);
    }
    EXPECT_EQ(cues.Pending(), Cues::kCapacity);
    EXPECT_EQ(cues.Dropped(), 5U);
    std::vector<int> amounts;
    cues.Drain([&](const Cue& cue) { amounts.push_back(cue.amount); });
    ASSERT_EQ(amounts.size(), Cues::kCapacity);
    EXPECT_EQ(amounts.front(), 5);
    EXPECT_EQ(amounts.back(), static_cast<int>(Cues::kCapacity) + 4);
}

}  // namespace
}  // namespace lh
