// The memory and number puzzles' draws and the dial sequence's length: the parts where a wrong bound
// hangs the game or reads past a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/chores/ElectricCircle.h"
#include "game/chores/MemoryGame.h"
#include "game/chores/NumberGame.h"
#include "platform/anim/Spinner.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

class PuzzleTest : public GameTest {
  protected:
    // Makes n images under the parent. The optional Text is each button's first child, which is
    // where the number test reads its label.
    std::vector<Ref<Image>> Buttons(SceneObject* parent, int n, bool withText) {
        std::vector<Ref<Image>> out;
        for (int k = 0; k < n; ++k) {
            SceneObject* b = world->CreateObject("B", parent);
            out.emplace_back(b->AddComponent<Image>());
            if (withText) world->CreateObject("Number", b)->AddComponent<Text>();
        }
        return out;
    }
};

// Twenty seeds make it likely that some sequence draws a button twice, the case that has to be
// redrawn.
TEST_F(PuzzleTest, MemorySequenceIsFourDistinctButtonsEvenWhenStartedAgainMidway) {
    for (int seed = 1; seed <= 20; ++seed) {
        world->GetRandom().Seed(static_cast<std::uint64_t>(seed));
        SceneObject* panel = world->CreateObject("Memory");
        auto* game = panel->AddComponent<MemoryGame>();
        // The lists are filled before the first step, so the game already has its buttons and its
        // block image when time starts to run.
        game->_imageButtons = Buttons(panel, 6, false);
        game->_blockImage = world->CreateObject("Block", panel)->AddComponent<Image>();
        Run(3.5);
        // Shown a second time within the sequence: one sequence, started over, still ends.
        game->StartGame();
        // The restart came partway through the first sequence. Two sequences running side by side
        // would both add numbers, so a size of exactly four shows that the old one was dropped.
        Run(4.5);
        ASSERT_EQ(game->_numbersSelected.size(), 4u) << "seed " << seed;
        const std::set<int> distinct(game->_numbersSelected.begin(), game->_numbersSelected.end());
        EXPECT_EQ(distinct.size(), 4u) << "seed " << seed;
        // The set is sorted, so its last entry is the largest draw. With six buttons the highest
        // valid index is 5.
        EXPECT_LT(*distinct.rbegin(), 6);
        EXPECT_FALSE(Got(game->_blockImage).IsEnabled());
        // Removed at once, so the next seed starts with no game left over from this one.
        world->DestroyImmediate(panel);
    }
}

// Four different buttons cannot be drawn from three, so an unlimited search for a fourth would
// never end. The sequence has to shrink to the number of buttons.
TEST_F(PuzzleTest, MemoryWithFewerButtonsThanStepsStillEndsAndIgnoresExtraPresses) {
    SceneObject* panel = world->CreateObject("Memory");
    auto* game = panel->AddComponent<MemoryGame>();
    game->_imageButtons = Buttons(panel, 3, false);
    game->_blockImage = world->CreateObject("Block", panel)->AddComponent<Image>();
    Run(3.0 + 3.5);
    ASSERT_EQ(game->_numbersSelected.size(), 3u);
    // Pressing the sequence in its own order fills the input to three. The press after it has no
    // matching entry in _numbersSelected, so it must not be added or compared.
    for (int n : game->_numbersSelected) game->CheckResult(n);
    game->CheckResult(game->_numbersSelected[0]);
    EXPECT_EQ(game->_numbersInput.size(), 3u) << "a press past the sequence is ignored";
}

TEST_F(PuzzleTest, NumberDealIsOneToTwelveOnceEach) {
    SceneObject* panel = world->CreateObject("Number");
    auto* game = panel->AddComponent<NumberGame>();
    game->_imageButtons = Buttons(panel, 12, true);
    // One game is dealt again for every seed, so numbers left from the previous deal would show up
    // here as extras.
    for (int seed = 1; seed <= 20; ++seed) {
        world->GetRandom().Seed(static_cast<std::uint64_t>(seed));
        game->Retry();
        // Sorted as a copy, because the label check below needs the deal in its original order.
        std::vector<int> dealt = game->_numbersSelected;
        std::sort(dealt.begin(), dealt.end());
        std::vector<int> expected(12);
        for (int k = 0; k < 12; ++k) expected[static_cast<std::size_t>(k)] = k + 1;
        EXPECT_EQ(dealt, expected) << "seed " << seed;
        const auto* label = game->_imageButtons[3]->GameObject().Child(0)->GetComponent<Text>();
        EXPECT_EQ(label->text, std::to_string(game->_numbersSelected[3]));
    }
}

// The press is the only input and the pointer is shared by the whole world, so a dial moves on
// only when it is the current one.
TEST_F(PuzzleTest, DialsFinishAtTheirListsLength) {
    auto& pointer = world->AddService<PointerState>();
    world->BeginLoadBatch();
    SceneObject* board = world->CreateObject("Board");
    auto* dials = board->AddComponent<ElectricCircle>();
    for (int k = 0; k < 2; ++k) {
        SceneObject* dial = world->CreateObject("Dial", board);
        dial->AddComponent<Spinner>()->SetEnabled(false);
        dials->_tasks.emplace_back(dial);
    }
    world->EndLoadBatch();
    for (int k = 0; k < 2; ++k) {
        Run(1.1);
        // The dial is stopped and set to an angle that the press accepts, so the result does not
        // depend on how far it has turned by then.
        dials->_tasks[static_cast<std::size_t>(k)]->GetComponent<Spinner>()->degreesPerSecond = 0.0f;
        dials->_tasks[static_cast<std::size_t>(k)]->GetComponent<Spinner>()->SetAngle(265);
        // Down for one frame and up for the next, so that every press is a fresh one and not a
        // button held from before.
        pointer.SetPrimaryDown(true);
        world->Step(kFrame);
        pointer.SetPrimaryDown(false);
        world->Step(kFrame);
    }
    EXPECT_EQ(dials->currentIndex, 2);
    EXPECT_TRUE(dials->IsFinished());
    // Both dials are done and currentIndex equals the list's length, 2. Another press would look
    // up an entry that does not exist, so it has to be ignored once finished.
    Run(1.5);
    pointer.SetPrimaryDown(true);
    world->Step(kFrame);
    pointer.SetPrimaryDown(false);
    world->Step(kFrame);
    EXPECT_EQ(dials->currentIndex, 2) << "nothing read past the last dial";
}

}  // namespace
}  // namespace lh
