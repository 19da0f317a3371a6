// Where the player's view is each frame: behind the player, pulled in front of walls, or the game's
// showcase shot.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

class Camera;
class SceneObject;
class ThirdPersonCamera;
class World;

// Drives the desktop Camera from the game. With a ThirdPersonCamera in the scene, mouse and stick turn
// it through its own Orbit (so its yaw, pitch and the sensitivity the settings screen gave its first
// state are the game's), and the view sits where it says; without one the rig keeps an orbit of its
// own round the object tagged "Player". Without a player it frames the scene and the movement keys pan
// that overview. The wheel zooms on top of either. A wall between the player and the eye pulls the eye
// in front of it, so the view never looks out from inside one. While the game shows a SceneCamera or a
// ShowcaseCamera, the view is that camera's.
class CameraRig {
  public:
    // How many of the game's "mouse units" one window point of movement is: sensitivities are in
    // degrees per unit, so the stored default of 3 turns 0.15 degrees per point.
    static constexpr float kMouseUnitsPerPoint = 0.05f;
    // Mouse units a stick pushed all the way turns per second.
    static constexpr float kStickUnitsPerSecond = 900.0f;

    // Turns the view by a mouse movement in window points (dx right, dy up).
    void Orbit(World& world, float dx, float dy);
    // Turns the view by a stick (-1..1 each way, y up) held for `seconds`.
    void OrbitStick(World& world, const Vector2& stick, float seconds);
    // Moves closer (positive notches) or further away.
    void Zoom(float notches);
    // Pans the overview shown when the scene has no player: keys or stick (x right, y forward) held
    // for `seconds`.
    void Pan(const Camera& camera, const Vector2& stick, float seconds);

    // Places the camera for this frame; `seconds` is the real time since the last frame, for easing the
    // eye back out after a wall let go of it.
    void Update(World& world, Camera& camera, float seconds);

    // The world x/z direction that keys or a stick (x right, y forward, magnitude up to 1) mean as seen
    // from the camera, with the same magnitude.
    static Vector2 MoveDirection(const Camera& camera, const Vector2& stick);

    // True when the last Update followed a player.
    bool FollowsPlayer() const { return _followsPlayer; }
    // True when the last Update showed the game's showcase camera.
    bool Showcasing() const { return _showcasing; }
    // How far the eye is from the point it circles, m (after any wall pulled it in).
    float ArmLength() const { return _arm; }
    // Multiplier on the orbit's distance from the wheel, kMinZoom..kMaxZoom.
    float ZoomFactor() const { return _zoom; }

    static constexpr float kStartZoom = 2.4f;
    // The game's camera starts nearly level, behind the player's shoulder; a cafe is run from above,
    // so the first time the rig sees a player camera lower than this it tips it down to it, degrees.
    static constexpr float kStartPitch = 35.0f;
    static constexpr float kMinZoom = 0.35f;
    static constexpr float kMaxZoom = 4.0f;

  private:
    // The scene's live player camera, or null.
    static ThirdPersonCamera* PlayerCamera(World& world);
    // Frames every live Renderable when the scene has no player.
    void FrameScene(World& world);
    // The distance from `look` toward `eye` that stays clear of solid colliders other than the
    // player's own.
    static float ClearDistance(World& world, const Vector3& look, const Vector3& eye,
                               const SceneObject* player);

    float _yaw = 0.0f;     // degrees, the game's convention: 0 looks along +Z
    float _pitch = 30.0f;  // degrees, positive looks down
    // The game's orbit is a close over-the-shoulder view; a room of stations reads better from further
    // out, so the desktop starts there and the wheel does the rest.
    float _zoom = kStartZoom;
    Ref<ThirdPersonCamera> _tipped;  // the player camera last tipped to kStartPitch
    float _arm = 0.0f;               // m, eased toward what the walls allow
    Vector3 _overview{0.0f};
    float _overviewDistance = 20.0f;  // m
    bool _framed = false;
    int _loads = -1;  // the scene manager's load count the rig last saw
    bool _followsPlayer = false;
    bool _showcasing = false;
};

}  // namespace lh
