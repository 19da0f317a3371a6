// What parts cost in the shop, what selling them gives back, and the video discount.
#include <gtest/gtest.h>

#include <climits>

#include "game/stations/PartPrice.h"

namespace lh {
namespace {

TEST(PartPriceTest, CostIsModelNumberTimesBaseAndRefundHalfOfItTruncated) {
    struct Case {
        PcComponents kind;
        int index;
        int cost;
        int refund;
    };
    const Case cases[] = {
        {PcComponents::Table, 0, 400, 200},
        {PcComponents::Table, 2, 1200, 600},
        {PcComponents::Chair, 0, 150, 75},
        {PcComponents::Chair, 1, 300, 150},
        {PcComponents::Monitor, 0, 200, 100},
        {PcComponents::CPU, 1, 1000, 500},
        {PcComponents::CPU, 2, 1500, 750},
        {PcComponents::Mouse, 0, 50, 25},
        {PcComponents::Mouse, 1, 100, 50},
        {PcComponents::Keyboard, 0, 50, 25},
        {PcComponents::Keyboard, 2, 150, 75},
        // Nothing picked, no part of its own, a damaged index, one no catalogue could hold.
        {PcComponents::Table, -1, 0, 0},
        {PcComponents::PC, 0, 0, 0},
        {PcComponents::Chair, -7, 0, 0},
        {PcComponents::CPU, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        const auto what =
            "kind " + std::to_string(static_cast<int>(c.kind)) + " model " + std::to_string(c.index);
        EXPECT_EQ(PartPrice::Cost(c.kind, c.index), c.cost) << what;
        EXPECT_EQ(PartPrice::Refund(c.kind, c.index), c.refund) << what;
    }
}

TEST(PartPriceTest, DiscountIsAQuarterRoundedDown) {
    struct Case {
        int total;
        int quarter;
    };
    const Case cases[] = {{0, 0}, {3, 0}, {1550, 387}, {1163, 290}, {2000, 500}};
    for (const Case& c : cases) EXPECT_EQ(PartPrice::Quarter(c.total), c.quarter) << c.total;
}

}  // namespace
}  // namespace lh
