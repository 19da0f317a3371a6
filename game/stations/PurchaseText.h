// The purchase text: the six part indices of one purchase joined by ":", as the game logs it and as it
// arrives from outside (scripts), and its reading.
#pragma once

#include <string>
#include <string_view>

#include "game/state/GameTypesShared.h"

namespace lh {

// What reading a purchase text gave: the parts, or why the text is not one. The text's six pieces stand
// in the part kinds' slot order: table, chair, monitor, CPU, mouse, keyboard (mouse before keyboard,
// unlike `PcComponents`); -1 for a kind not bought this time.
struct PurchaseText {
    bool ok = false;
    PcParts parts;
    std::string error;  // set when not ok: which piece was wrong and how

    // Reads a purchase text: pieces split at every ":", each a decimal whole number (blanks around it
    // and a sign allowed) that fits an int. Fewer than six pieces, or a bad piece among the first six,
    // is an error; pieces after the sixth are not read. Never throws, whatever the bytes.
    static PurchaseText Parse(std::string_view text);
    // The text of a purchase, "2:-1:-1:-1:-1:-1" for a table of index 2 alone.
    static std::string Format(const PcParts& parts);
};

}  // namespace lh
