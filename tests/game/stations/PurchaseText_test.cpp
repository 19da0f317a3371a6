// Reading the purchase text a shop hands a station, and the decimal reader beneath it.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "game/stations/PriceText.h"
#include "game/stations/PurchaseText.h"

namespace lh {
namespace {

// Parts given in the text's own order: table, chair, monitor, CPU, mouse, keyboard.
PcParts InTextOrder(const std::array<int, 6>& pieces) {
    constexpr PcComponents kOrder[] = {PcComponents::Table, PcComponents::Chair, PcComponents::Monitor,
                                       PcComponents::CPU,   PcComponents::Mouse, PcComponents::Keyboard};
    PcParts parts;
    for (std::size_t k = 0; k < pieces.size(); ++k) parts.Set(kOrder[k], pieces[k]);
    return parts;
}

TEST(PurchaseTextTest, SixWholeNumbersOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        std::array<int, 6> pieces;
    };
    const std::array<int, 6> none{-1, -1, -1, -1, -1, -1};
    const Case cases[] = {
        {"2:-1:-1:-1:-1:-1", true, {2, -1, -1, -1, -1, -1}},
        {"0:1:0:2:0:0", true, {0, 1, 0, 2, 0, 0}},
        {" 1 : +2 :3:4:5:6", true, {1, 2, 3, 4, 5, 6}},
        {"1:1:1:1:1:1:7:junk", true, {1, 1, 1, 1, 1, 1}},  // pieces after the sixth are not read
        {"0", false, none},
        {"-1", false, none},
        {"", false, none},
        {"1:1:1:1:1", false, none},
        {"1:1:1:1:1:", false, none},
        {"1:1:x:1:1:1", false, none},
        {"1::1:1:1:1", false, none},
        {"1:1:1:1:1:99999999999", false, none},
        {"1.5:1:1:1:1:1", false, none},
        {"+-1:1:1:1:1:1", false, none},
    };
    for (const Case& c : cases) {
        const PurchaseText parsed = PurchaseText::Parse(c.text);
        EXPECT_EQ(parsed.ok, c.ok) << c.text;
        EXPECT_EQ(parsed.ok ? parsed.parts : PcParts(), InTextOrder(c.pieces)) << c.text;
        EXPECT_EQ(parsed.error.empty(), c.ok) << c.text;
    }
}

TEST(PurchaseTextTest, ErrorsNameThePieceAndShowNoControlBytes) {
    const PurchaseText bad = PurchaseText::Parse(std::string("1:1:\x01\n:1:1:1"));
    EXPECT_NE(bad.error.find("piece 3"), std::string::npos) << bad.error;
    EXPECT_EQ(bad.error.find('\n'), std::string::npos) << bad.error;
    EXPECT_NE(PurchaseText::Parse("4").error.find("1 piece(s)"), std::string::npos);
}

TEST(PurchaseTextTest, FormatReadsBack) {
    PcParts parts;
    parts.Set(PcComponents::Table, 3);
    parts.Set(PcComponents::Monitor, 0);
    parts.Set(PcComponents::CPU, 2);
    parts.Set(PcComponents::Keyboard, 1);
    EXPECT_EQ(PurchaseText::Format(parts), "3:-1:0:2:-1:1")
        << "the mouse's piece stands before the keyboard's";
    EXPECT_EQ(PurchaseText::Parse(PurchaseText::Format(parts)).parts, parts);
}

TEST(PriceTextTest, DecimalWholeNumbersThatFitOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"350", true, 350},
        {" 75 ", true, 75},
        {"\t-20", true, -20},
        {"+8", true, 8},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"0x10", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(PriceText::Parse(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
}  // namespace lh
