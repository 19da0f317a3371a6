// Press and release edges of the primary pointer button.
#include "platform/ui/PointerState.h"

namespace lh {

void PointerState::SetPrimaryDown(bool down) {
    if (down == _down) return;
    _down = down;
    // Both may be set when a quick click falls between two frames.
    if (down)
        _pressed = true;
    else
        _released = true;
}

void PointerState::EndFrame(World& /*world*/) {
    _pressed = false;
    _released = false;
}

}  // namespace lh
