// Where the player's view is each frame: behind the player, pulled in front of walls, or the game's
// showcase shot.
#pragma once

#include <array>
#include <limits>
#include <span>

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
// that overview. The wheel zooms on top of either. A wall between the player and the eye first lifts the
// eye over it, and where that is not enough pulls it in, though never closer than kShortestArm; walls
// and other large solids still in the way are listed as occluders for the front end to see through. A
// new scene, and a jump of the player (a travel point), start the view behind the player's facing.
// While the game shows a SceneCamera or a ShowcaseCamera, the view is that camera's, and the player is
// left out of the shot.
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
    // Degrees the eye is tipped above the orbit's own pitch to look over a wall, eased.
    float Lift() const { return _lift; }
    // The large solids between the eye and the player (or the floor just before them) after the last
    // Update, for drawing see-through; none while a fixed camera shows.
    std::span<const SceneObject* const> Occluders() const {
        return {_occluders.data(), static_cast<std::size_t>(_occluderCount)};
    }
    // What the last Update wants left out of the picture: the player during a showcase shot, or null.
    const SceneObject* HiddenFromShot() const { return _hidden; }

    static constexpr float kStartZoom = 2.4f;
    // The game's camera starts nearly level, behind the player's shoulder; a cafe is run from above,
    // so the first time the rig sees a player camera lower than this it tips it down to it, degrees.
    static constexpr float kStartPitch = 40.0f;
    static constexpr float kMinZoom = 0.35f;
    static constexpr float kMaxZoom = 4.0f;
    // However close a wall, the eye stays this far from the point it circles, m; what the wall then
    // hides is drawn see-through instead.
    static constexpr float kShortestArm = 2.5f;
    // The steepest a lift over a wall tips the view, degrees. Nearer straight down the floor and the
    // roofs fill the picture and the player shrinks to a head; past this the wall in the way is seen
    // through instead.
    static constexpr float kHighestPitch = 60.0f;
    // A solid counts as an occluder when its bounds are at least this long one way, m: walls and
    // buildings, not chairs or people.
    static constexpr float kOccluderSize = 2.0f;
    static constexpr int kMaxOccluders = 8;

  private:
    // The scene's live player camera, or null.
    static ThirdPersonCamera* PlayerCamera(World& world);
    // Frames every live Renderable when the scene has no player.
    void FrameScene(World& world);
    // The distance from `look` toward `eye` that stays clear of solid colliders other than the
    // player's own.
    static float ClearDistance(World& world, const Vector3& look, const Vector3& eye,
                               const SceneObject* player);
    // The eye at a distance from `look`, with the game's yaw and pitch in degrees.
    static Vector3 EyeAt(const Vector3& look, float yaw, float pitch, float distance);
    // The lift (degrees over `pitch`) that clears the way from `look` to the eye, 0 when it is clear
    // already or no lift up to the highest pitch clears it.
    static float LiftOverWalls(World& world, const Vector3& look, float yaw, float pitch, float distance,
                               const SceneObject* player);
    // Lists the large solids on the segments from the eye to the player's head and feet and to the floor
    // at the bottom of the picture.
    void FindOccluders(World& world, const Camera& camera, const SceneObject* player, const Vector3& look);
    // Adds the large solids struck along one segment whose tops are lower than `below`.
    void AddOccluders(World& world, const Vector3& from, const Vector3& to, const SceneObject* player,
                      float below = std::numeric_limits<float>::max());
    // Turns the view behind the player's facing when the scene is new or the player jumped.
    void FaceWithPlayer(ThirdPersonCamera* rig, const SceneObject* player);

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
    float _lift = 0.0f;  // degrees
    std::array<const SceneObject*, kMaxOccluders> _occluders{};
    int _occluderCount = 0;
    const SceneObject* _hidden = nullptr;
    Vector3 _lastPlayer{0.0f};  // where the player stood at the last Update
    float _lastYaw = 0.0f;      // the game camera's yaw at the last Update, degrees
    bool _seenPlayer = false;   // _lastPlayer and _lastYaw hold values of this scene
};

}  // namespace lh
