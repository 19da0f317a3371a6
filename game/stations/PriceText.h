// Reading a decimal whole number typed or stored as text: a station's price, a piece of a purchase text.
#pragma once

#include <string_view>

namespace lh {

// The game's one reader of numbers written as text.
struct PriceText {
    // Reads an optional sign and decimal digits, with blanks (spaces, tabs) around them allowed, into
    // `out`. False, leaving `out` alone, for anything else: empty text, other characters, or a number
    // that does not fit an int. Never throws, whatever the bytes.
    static bool Parse(std::string_view text, int& out);
};

}  // namespace lh
