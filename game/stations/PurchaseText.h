// The purchase text a shop hands a station: six part indices joined by ":", and its reading.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lh {

// The six new model indices of one purchase, in the text's own order: table, chair, monitor, CPU,
// mouse, keyboard (mouse before keyboard, unlike the part kinds). -1 for a kind not bought this time.
using PurchaseIndices = std::array<int, 6>;

// What reading a purchase text gave: the six indices, or why the text is not one.
struct PurchaseText {
    bool ok = false;
    PurchaseIndices indices{-1, -1, -1, -1, -1, -1};
    std::string error;  // set when not ok: which piece was wrong and how

    // Reads a purchase text: pieces split at every ":", each a decimal whole number (blanks around it
    // and a sign allowed) that fits an int. Fewer than six pieces, or a bad piece among the first six,
    // is an error; pieces after the sixth are not read. Never throws, whatever the bytes.
    static PurchaseText Parse(std::string_view text);
    // The text of six indices, "2:-1:-1:-1:-1:-1" for a table of index 2 alone.
    static std::string Format(const PurchaseIndices& indices);
};

}  // namespace lh
