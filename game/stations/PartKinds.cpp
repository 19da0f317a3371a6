// The part kinds' table.
#include "game/stations/PartKinds.h"

#include "game/state/GameKeys.h"
#include "game/stations/PC_CPU.h"
#include "game/stations/PC_Chair.h"
#include "game/stations/PC_Keyboard.h"
#include "game/stations/PC_Monitor.h"
#include "game/stations/PC_Mouse.h"
#include "game/stations/PC_Table.h"
#include "game/stations/PcComponentsSpawner.h"

namespace lh {

namespace {
// Cash per visit a part of model n adds to its station's price: 50 × (n + 1), whatever its kind.
constexpr int kVisitPriceStep = 50;
}  // namespace

const std::array<PartKind, PartKinds::kCount>& PartKinds::All() {
    using S = PcComponentsSpawner;
    static const std::array<PartKind, kCount> kTable = {{
        {PcComponents::Table, "table", GameKeys::Key_table, &TypeOf<PC_Table>, &S::_tables,
         GameKeys::_pcTablePrice, kVisitPriceStep},
        {PcComponents::Chair, "chair", GameKeys::Key_chair, &TypeOf<PC_Chair>, &S::_chair,
         GameKeys::_pcChairPrice, kVisitPriceStep},
        {PcComponents::Monitor, "monitor", GameKeys::Key_monitor, &TypeOf<PC_Monitor>, &S::_monitor,
         GameKeys::_pcMonitorPrice, kVisitPriceStep},
        {PcComponents::CPU, "CPU", GameKeys::Key_cpu, &TypeOf<PC_CPU>, &S::_cpu, GameKeys::_pcCPUPrice,
         kVisitPriceStep},
        {PcComponents::Mouse, "mouse", GameKeys::Key_mouse, &TypeOf<PC_Mouse>, &S::_mouse,
         GameKeys::_pcMousePrice, kVisitPriceStep},
        {PcComponents::Keyboard, "keyboard", GameKeys::Key_keyborad, &TypeOf<PC_Keyboard>, &S::_keyboard,
         GameKeys::_pcKeyboardPrice, kVisitPriceStep},
    }};
    return kTable;
}

int PartKinds::SlotOf(PcComponents kind) {
    const auto& rows = All();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].kind == kind) return static_cast<int>(k);
    }
    return -1;
}

const PartKind* PartKinds::Of(PcComponents kind) {
    const int slot = SlotOf(kind);
    return slot < 0 ? nullptr : &All()[static_cast<std::size_t>(slot)];
}

}  // namespace lh
