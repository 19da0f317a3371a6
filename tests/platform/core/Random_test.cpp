// The game generator's draws: bounds, evenness, forcing and replay.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace lh {

TEST(RandomTest, WholeNumberDrawsCoverBothEndsEvenly) {
    Random r(42);
    std::array<int, 8> counts{};
    constexpr int kDraws = 80000;
    for (int k = 0; k < kDraws; ++k) {
        const int v = r.Range(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
        ++counts[static_cast<std::size_t>(v)];
    }
    for (int c : counts) EXPECT_NEAR(c, kDraws / 8, kDraws / 80);
}

TEST(RandomTest, ForcedDrawIsClampedToTheBoundsAndFreeingRestoresTheSequence) {
    Random a(7);
    Random b(7);
    a.Force(0);
    EXPECT_EQ(a.Range(0, 3), 0);
    EXPECT_EQ(a.Range(2, 5), 2);
    a.Force(99);
    EXPECT_EQ(a.Range(0, 7), 7);
    a.Free();
    for (int k = 0; k < 100; ++k) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, FloatsAndSpherePointsStayInRange) {
    Random r(3);
    for (int k = 0; k < 10000; ++k) {
        const float f = r.Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        const Vector3 p = r.InsideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
}

TEST(WallClockTest, IsoTextsRoundTripAndBadTextsAreRefused) {
    double s = 0;
    ASSERT_TRUE(ParseIsoDateTime("2026-12-23T16:48:15", s));
    EXPECT_EQ(FormatIsoDateTime(s), "2026-12-23T16:48:15");
    ASSERT_TRUE(ParseIsoDateTime("1970-01-01T00:00:00", s));
    EXPECT_EQ(s, 0.0);
    for (const char* bad :
         {"", "2026-13-01T00:00:00", "2026-12-23 16:48:15", "2026-12-23T16:48:15Z", "yesterday"}) {
        EXPECT_FALSE(ParseIsoDateTime(bad, s)) << bad;
    }
}

}  // namespace lh
