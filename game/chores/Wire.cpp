// Drawing a wire between its ends.
#include "game/chores/Wire.h"

#include "platform/core/TypeBuilder.h"
#include "platform/ui/LineBetween.h"

namespace lh {

// Keeps a drawn line stretched between two objects by handing it their current positions on every
// update.
LH_DEFINE_COMPONENT(Wire)

void Wire::Describe(TypeBuilder<Wire>& t) {
    t.Field("_start", &Wire::_start).Field("_end", &Wire::_end).Field("_wire", &Wire::_wire);
}

void Wire::Update() {
    LineBetween* line = _wire.Get();
    // With either end unset the line is left untouched.
    if (line == nullptr || !_start || !_end) return;
    line->SetPoints(_start->Position(), _end->Position());
}

}  // namespace lh
