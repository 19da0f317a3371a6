// Routine frames come from a pool: many routines of mixed sizes living, ending and being stopped side by
// side must each keep their own frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

// Owns the routines under test; nothing of its own.
class FrameHolder : public Component {
    LH_COMPONENT(FrameHolder, Component)
};
LH_DEFINE_COMPONENT(FrameHolder)

namespace {

// What the routines saw: how many ran to the end, and how many found their frame overwritten.
struct Tally {
    int finished = 0;
    int broken = 0;
};

// Keeps Bytes of its own marked with id across `waits` frames, checking them after every wait, then
// (when nested) waits on a routine of another size in the middle.
template <std::size_t Bytes>
Routine Hold(int id, int waits, Tally& tally) {
    std::array<unsigned char, Bytes> mine{};
    const auto mark = static_cast<unsigned char>(id);
    mine.fill(mark);
    for (int k = 0; k < waits; ++k) {
        co_await NextFrame();
        if (std::any_of(mine.begin(), mine.end(), [mark](unsigned char b) { return b != mark; }))
            ++tally.broken;
    }
    ++tally.finished;
}

template <std::size_t Outer, std::size_t Inner>
Routine Nest(int id, Tally& tally) {
    std::array<unsigned char, Outer> mine{};
    const auto mark = static_cast<unsigned char>(id);
    mine.fill(mark);
    co_await Hold<Inner>(id + 1, 2, tally);
    if (std::any_of(mine.begin(), mine.end(), [mark](unsigned char b) { return b != mark; })) ++tally.broken;
    ++tally.finished;
}

}  // namespace

TEST(RoutineFrames, MixedSizesStartedStoppedAndNestedEachKeepTheirOwnFrame) {
    Log log;
    World world(log);
    auto* holder = world.CreateObject("Holder")->AddComponent<FrameHolder>();
    world.Step(1.0 / 60);
    Tally tally;
    int expectFinished = 0;
    // Waves of routines: small ones (a frame of a few words), ones of a few hundred bytes, ones too big
    // for the pool, and nested pairs crossing sizes, so blocks go back and are handed out again while
    // others of the same size are still alive.
    for (int wave = 0; wave < 30; ++wave) {
        for (int k = 0; k < 12; ++k) {
            const int id = (wave * 12 + k) % 250;
            const int waits = 1 + (wave + k) % 4;
            std::uint64_t routine = 0;
            switch (k % 4) {
                case 0:
                    routine = holder->StartCoroutine(Hold<8>(id, waits, tally));
                    break;
                case 1:
                    routine = holder->StartCoroutine(Hold<300>(id, waits, tally));
                    break;
                case 2:
                    routine = holder->StartCoroutine(Hold<5000>(id, waits, tally));
                    break;
                default:
                    routine = holder->StartCoroutine(Nest<40, 700>(id, tally));
                    break;
            }
            // Every fifth one is called off while it waits: its frame goes back before it ends.
            if ((wave + k) % 5 == 0)
                holder->StopCoroutine(routine);
            else
                expectFinished += k % 4 == 3 ? 2 : 1;  // a nested pair ends twice, inner and outer
        }
        world.Step(1.0 / 60);
    }
    for (int k = 0; k < 10; ++k) world.Step(1.0 / 60);
    EXPECT_EQ(world.Routines().Count(), 0U);
    EXPECT_EQ(tally.broken, 0);
    EXPECT_EQ(tally.finished, expectFinished);
}

}  // namespace lh
