// The key table is header-only; this unit keeps the game library non-empty and anchors the table.
#include "game/state/GameKeys.h"

namespace lh {
static_assert(GameKeys::kKeyFields.front().text == "CurrentTaskNew");
}  // namespace lh
