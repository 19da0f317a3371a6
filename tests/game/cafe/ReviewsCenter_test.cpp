// The rating and the comment slots: moving within 0..100, the faces, the oldest dropped, no slots.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/cafe/ReviewsCenter.h"
#include "game/state/GameKeys.h"
#include "tests/game/cafe/CafeFixture.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

using ReviewsTest = CafeFixture;

// Every row opens its own save and builds a new panel, so no rating carries over from the row
// before. The empty comment text keeps the row about the rating alone.
TEST_F(ReviewsTest, RatingMovesInStepsOfFiveWithinItsBoundsAndTheFaceFollows) {
    struct Case {
        std::optional<int> stored;  // none: a new game, rated 100
        bool good;
        int expected;
        bool happy;
    };
    // A step that would leave 0..100 is refused whole, not cut short: 97 + 5 = 102 leaves 97 and 3
    // - 5 = -2 leaves 3, while 5 - 5 = 0 still fits. The rows that end at 70 and 75 hold the
    // face's turning point between them: 70 is sad, 75 is happy.
    const Case cases[] = {
        {std::nullopt, true, 100, true},
        {std::nullopt, false, 95, true},
        {75, false, 70, false},
        {70, true, 75, true},
        {0, false, 0, false},
        {3, false, 3, false},
        {97, true, 97, true},
        {5, false, 0, false},
    };
    for (const Case& c : cases) {
        OpenFreshSave("lanhouse_cafe_");
        // Stored before the scene is built, so the panel finds it whenever it reads. Rows without
        // a value leave the key absent, which has to count as 100.
        if (c.stored) store->SetInt(GameKeys::Key_Ratting, *c.stored);
        ReviewsCenter* reviews = nullptr;
        Scene([&](World& w) { reviews = AddReviews(w, 5); });
        reviews->OnUserComent("", c.good);
        const int from = c.stored.value_or(100);
        EXPECT_EQ(reviews->userRating, c.expected) << from << (c.good ? " praise" : " complaint");
        // Nothing is written when the rating stays.
        EXPECT_EQ(store->HasKey(GameKeys::Key_Ratting), c.stored.has_value() || c.expected != from) << from;
        EXPECT_EQ(store->GetInt(GameKeys::Key_Ratting, 100), c.expected);
        EXPECT_EQ(Got(reviews->_rattingText).text, std::to_string(c.expected) + "%");
        EXPECT_EQ(Got(reviews->_imageHappy).ActiveSelf(), c.happy) << from;
        EXPECT_EQ(Got(reviews->_imageSad).ActiveSelf(), !c.happy) << from;
    }
}

TEST_F(ReviewsTest, PanelWithoutSlotsCountsCommentsButKeepsNone) {
    ReviewsCenter* reviews = nullptr;
    Scene([&](World& w) { reviews = AddReviews(w, 0); });
    EXPECT_TRUE(log.CapturedContains("no comment slots"));
    reviews->OnUserComent("Too hot.", false);
    reviews->OnUserComent("Nice.", true);
    EXPECT_TRUE(reviews->_coments.empty());
    EXPECT_EQ(reviews->unReadComent, 2);
    // The complaint takes 100 to 95 and the praise brings it back. The order matters: praise first
    // would be refused at 100, and the complaint would then leave 95.
    EXPECT_EQ(reviews->userRating, 100);
    reviews->OpenReviews();
    EXPECT_EQ(reviews->unReadComent, 0);
}

}  // namespace
}  // namespace lh
