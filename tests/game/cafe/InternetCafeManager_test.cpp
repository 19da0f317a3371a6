// The cafe's state: which walls stand, the paint read back, the name, and the subject of each comment.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/cafe/InternetCafeManager.h"
#include "game/cafe/ReviewsCenter.h"
#include "game/cafe/UsersReviews.h"
#include "game/state/GameKeys.h"
#include "platform/core/Random.h"
#include "platform/ui/Text3D.h"
#include "tests/game/cafe/CafeFixture.h"
#include "tests/support/Got.h"

namespace lh {
namespace {

class CafeManagerTest : public CafeFixture {
  protected:
    // Starts a scene with the cafe's manager, its three walls, its sign and thirty numbered comments.
    void Start() {
        Scene([this](World& w) {
            SceneObject* cafe = w.CreateObject("Cafe");
            manager = cafe->AddComponent<InternetCafeManager>();
            manager->_wall1 = w.CreateObject("Wall1", cafe);
            manager->_wall2 = w.CreateObject("Wall2", cafe);
            manager->_wall3 = w.CreateObject("Wall3", cafe);
            manager->_wallMain = "WallMain";
            manager->_dirtyWallTex = "dirt";
            manager->_wallTex = {"paint0", "paint1"};
            manager->_cafeName = w.CreateObject("Sign", cafe)->AddComponent<Text3D>();
            auto* texts = w.CreateObject("Comments", cafe)->AddComponent<UsersReviews>();
            for (int k = 0; k < 30; ++k) texts->_coments.push_back("comment " + std::to_string(k));
            manager->_coments = texts;
            reviews = AddReviews(w, 5);
        });
    }
    // One comment with every draw forced to r; true for praise.
    bool Comment(int r) {
        world->GetRandom().Force(r);
        const int before = reviews->userRating;
        manager->GetRandomBadComent();
        world->GetRandom().Free();
        return reviews->userRating > before || (before == 100 && reviews->userRating == 100);
    }

    InternetCafeManager* manager = nullptr;
    ReviewsCenter* reviews = nullptr;
};

TEST_F(CafeManagerTest, EachBoughtEnlargementHidesItsWallAndReportsItsTaskAtEveryStart) {
    store->SetInt("PropsSize1", 1);
    for (int start = 0; start < 2; ++start) {
        Start();
        EXPECT_TRUE(Got(manager->_wall1).ActiveSelf());
        EXPECT_FALSE(Got(manager->_wall2).ActiveSelf());
        EXPECT_TRUE(Got(manager->_wall3).ActiveSelf());
        EXPECT_EQ(store->GetInt("task12", 0), 1);
        EXPECT_FALSE(store->HasKey("task11"));
        store->SetInt("task12", 0);
    }
    // Enlarging was never recorded as such: the cafe still lacks it for comments.
    EXPECT_TRUE(manager->size);
}

TEST_F(CafeManagerTest, WallsAreDirtyUntilAPaintIsChosenAndKeepIt) {
    Start();
    EXPECT_TRUE(log.CapturedContains("Wall Texture is -1"));
    EXPECT_EQ(WallTexture(), "dirt");
    manager->setWallTexture(1);
    EXPECT_EQ(WallTexture(), "paint1");
    EXPECT_EQ(store->GetInt(GameKeys::Key_TextureStatus, -1), 1);
    Start();
    EXPECT_EQ(WallTexture(), "paint1");
    // A paint asked for that does not exist is refused and not stored.
    manager->setWallTexture(5);
    EXPECT_EQ(WallTexture(), "paint1");
    EXPECT_EQ(store->GetInt(GameKeys::Key_TextureStatus, -1), 1);
}

TEST_F(CafeManagerTest, StoredPaintOutsideTheListLeavesTheWallsDirtyWithAnErrorLine) {
    for (const int stored : {2, -7}) {
        store->SetInt(GameKeys::Key_TextureStatus, stored);
        log.ClearCaptured();
        Start();
        EXPECT_TRUE(log.CapturedContains("Wall Texture is " + std::to_string(stored)));
        EXPECT_TRUE(log.CapturedContains("names no wall paint")) << stored;
        EXPECT_EQ(WallTexture(), "dirt") << stored;
    }
}

TEST_F(CafeManagerTest, NameDefaultsUntilOneIsStoredEvenAnEmptyOne) {
    Start();
    EXPECT_EQ(Got(manager->_cafeName).text, "Quorvane");
    manager->setCafeName("");
    EXPECT_EQ(Got(manager->_cafeName).text, "");
    Start();
    EXPECT_EQ(Got(manager->_cafeName).text, "");
    EXPECT_EQ(store->GetString(GameKeys::Key_CafeName, "?"), "");
}

TEST_F(CafeManagerTest, ACommentComplainsOnlyOfWhatTheCafeLacks) {
    store->SetInt(GameKeys::Key_Ratting, 50);
    Start();
    // A new cafe lacks everything: every draw but 2 is a complaint, and 2 repeats it.
    for (const int r : {0, 1, 3, 4, 5, 6, 2}) EXPECT_FALSE(Comment(r)) << "r = " << r;
    // The size complaint has no text; the others come from their block.
    Comment(0);
    EXPECT_EQ(reviews->_coments.back(), "");
    Comment(4);
    EXPECT_EQ(reviews->_coments.back(), "comment 15");

    manager->onPurchaseIsMade(CafeItems::AC);
    EXPECT_EQ(store->GetInt("CafeItemAC", 0), 1);
    EXPECT_TRUE(Comment(1));
    EXPECT_EQ(reviews->_coments.back(), "comment 1");
    // The last subject was the neon, still missing: 2 complains of it again.
    Comment(4);
    EXPECT_FALSE(Comment(2));
    // Once it is bought, repeating the subject is praise.
    manager->onPurchaseIsMade(CafeItems::NeonLight);
    EXPECT_TRUE(Comment(2));
    manager->onPurchaseIsMade(CafeItems::Size);
    EXPECT_EQ(store->GetInt(GameKeys::Key_WallLevel, 0), 1);
    EXPECT_TRUE(Comment(0));
    EXPECT_FALSE(Comment(6));
}

}  // namespace
}  // namespace lh
