// The six kinds of PC part in one table: what the record, the shop, the component tree, the spawner,
// the edit screen and the texts share about each kind.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Object.h"

namespace lh {

class PcComponentsSpawner;
class SceneObject;
class TypeInfo;

// What one kind of PC part is to the game.
struct PartKind {
    PcComponents kind;
    std::string_view name;        // as log lines name it: "table", "CPU"
    std::string_view keyText;     // its record entry's key starts with this, the station key follows
    const TypeInfo& (*marker)();  // the marker class on the root of every part of the kind (`PC_Table`, …)
    std::vector<Ref<SceneObject>> PcComponentsSpawner::*catalogue;  // the spawner's templates, by model
    int basePrice;       // shop price of model 0; model n costs (n + 1) × this, selling gives half
    int visitPriceStep;  // cash per visit that model n adds to its station: (n + 1) × this
};

// The table of part kinds. Its rows stand in the record's order — table, chair, monitor, CPU, mouse,
// keyboard (mouse before keyboard, unlike `PcComponents`) — which the purchase text, the receipt and the
// shop's tabs share: a kind's place in it is its slot.
struct PartKinds {
    static constexpr std::size_t kCount = PcParts::kCount;

    // Every row, in slot order.
    static const std::array<PartKind, kCount>& All();
    // The row of a kind; null for `PC`, which has no part of its own.
    static const PartKind* Of(PcComponents kind);
    // A kind's slot, 0 to 5; -1 for `PC`.
    static int SlotOf(PcComponents kind);
};

}  // namespace lh
