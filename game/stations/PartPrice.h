// What PC parts cost in the shop, what selling one gives back, and the shop's video discount.
#pragma once

#include "game/state/GameTypesShared.h"

namespace lh {

// The price arithmetic of PC parts, shared by the shop, its entries, the edit screen and the stations,
// on the part kinds' table. A part of model index n costs (n + 1) × its kind's base price; selling
// refunds half of that, truncated; at a station it asks (n + 1) × 50 of each visit.
struct PartPrice {
    // The base price of a kind (the `GameKeys` table); 0 for `PC`, which has no part of its own.
    static int BasePrice(PcComponents kind);
    // What a part costs in the shop; 0 for index -1 (nothing picked). Never negative: an index below
    // -1 costs 0 and a sum beyond the int range stops at its end.
    static int Cost(PcComponents kind, int index);
    // What a part adds to its station's price per customer visit; 0 for index -1.
    static int VisitPrice(PcComponents kind, int index);
    // What selling a part gives back: half its cost, rounded toward zero; 0 for index -1.
    static int Refund(PcComponents kind, int index);
    // The video discount on a total: a quarter of it, rounded toward zero.
    static int Quarter(int total) { return total / 4; }
};

}  // namespace lh
