// The pointer as the whole game sees it this frame: where it is and what its primary button did.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace lh {

// The primary pointer button and position. The desktop reports the button and position before each
// frame; scripts do the same to act the player out. A press or release shows for the one frame that
// follows the report, then clears, so game code can poll "released this frame" from any Update.
class PointerState : public Service {
  public:
    // Reports whether the primary button is held; a change from the last report is a press or release.
    void SetPrimaryDown(bool down);
    // Reports where the pointer is, in screen pixels from the top-left corner.
    void SetPosition(const Vector2& screenPoint) { _position = screenPoint; }
    // Reports the size of the screen the pointer is on, pixels (1280 × 720 until told).
    void SetViewport(const Vector2& size) { _viewport = size; }
    // The size of the screen the pointer is on, pixels.
    const Vector2& Viewport() const { return _viewport; }

    // True while the primary button is held.
    bool IsPrimaryDown() const { return _down; }
    // True in the frame after the button went down.
    bool PrimaryPressedThisFrame() const { return _pressed; }
    // True in the frame after the button came up.
    bool PrimaryReleasedThisFrame() const { return _released; }
    // The pointer's last reported position, screen pixels from the top-left corner.
    const Vector2& Position() const { return _position; }

    // Clears this frame's press and release.
    void EndFrame(World& world) override;

  private:
    Vector2 _position{0.0f};
    Vector2 _viewport{1280.0f, 720.0f};
    bool _down = false;
    bool _pressed = false;
    bool _released = false;
};

}  // namespace lh
