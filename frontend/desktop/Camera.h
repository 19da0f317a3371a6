// The player's view of the cafe: a third-person orbit around a target, or a fixed showcase shot.
#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lh {

// A camera that circles a target (the owner walking the cafe) under mouse drag and wheel, never dips
// under the floor, and can be parked on a fixed shot for showcases. Pure maths: no GL, so the game
// logic and the tests can use it as they like. Angles are radians; yaw 0 looks down -Z from +Z, pitch
// above 0 looks down on the target.
class Camera {
  public:
    Camera();

    // Turns the orbit by a mouse drag in pixels, scaled by the sensitivities; ignored in a showcase.
    void Orbit(float deltaX, float deltaY);
    // Moves closer (positive steps, one per wheel notch) or further away, within the zoom limits.
    void Zoom(float steps);

    // The point the orbit circles, usually a little above the player's feet.
    void SetTarget(const glm::vec3& target);
    const glm::vec3& Target() const { return _target; }
    // Places the orbit directly; pitch and distance are held to their limits.
    void SetOrbit(float yaw, float pitch, float distance);
    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }
    float Distance() const { return _distance; }

    // Radians turned per pixel dragged, sideways and up/down, so players can tune each on its own.
    void SetSensitivity(float horizontal, float vertical);
    // Closest and furthest the orbit may zoom.
    void SetZoomLimits(float minDistance, float maxDistance);
    // Lowest and highest pitch the player may drag to.
    void SetPitchLimits(float minPitch, float maxPitch);
    // The floor height and how far above it the eye must stay; low pitches are lifted to respect it.
    void SetGround(float height, float clearance);

    // Parks the camera at a fixed position looking at a point, e.g. to show off a finished room.
    void ShowcaseFrom(const glm::vec3& position, const glm::vec3& lookAt);
    // Leaves the showcase and returns to the orbit as it was.
    void ResumeOrbit() { _showcase = false; }
    bool InShowcase() const { return _showcase; }

    // The size of the area drawn to, in the units screen positions are wanted in (window points for UI).
    void SetViewport(float width, float height);
    glm::vec2 Viewport() const { return _viewport; }
    // Vertical field of view in radians.
    void SetFieldOfView(float fovY) { _fovY = fovY; }
    float FieldOfView() const { return _fovY; }
    // Scene files are laid out left-handed (+X to the right of someone looking along +Z, as the game's
    // transforms assume); a left-handed camera shows them that way round instead of mirrored. Off by
    // default. Screen projections follow the choice, and the renderer picks the matching front faces.
    void SetLeftHanded(bool leftHanded) { _leftHanded = leftHanded; }
    bool LeftHanded() const { return _leftHanded; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Moves the picture of the orbit down by this share of half the screen's height, so the target
    // stands below the middle and more of what lies ahead of it shows; showcase shots are not moved.
    void SetLensShift(float shift) { _lensShift = shift; }
    float LensShift() const { return _lensShift; }

    // Where the eye is this frame.
    glm::vec3 Position() const;
    glm::mat4 View() const;
    glm::mat4 Projection() const;
    glm::mat4 ViewProjection() const { return Projection() * View(); }

    // The screen position (origin top left, in viewport units) of a world point, for health bars and
    // floating text. Empty when the point is behind the eye or outside the clip range; points beside
    // the screen still get a position so callers can pin indicators to the edge.
    std::optional<glm::vec2> WorldToScreen(const glm::vec3& point) const;
    // The world point at a distance from the eye along the ray through a screen position.
    glm::vec3 ScreenToWorld(const glm::vec2& screen, float distance) const;

  private:
    // Keeps pitch and distance inside their limits and the eye above the floor.
    void Settle();

    glm::vec3 _target{0.0f, 1.0f, 0.0f};
    float _yaw;
    float _pitch;
    float _distance = 12.0f;
    float _sensitivityX = 0.005f;
    float _sensitivityY = 0.004f;
    float _minDistance = 2.5f;
    float _maxDistance = 40.0f;
    float _minPitch;
    float _maxPitch;
    float _groundHeight = 0.0f;
    float _groundClearance = 0.3f;

    bool _showcase = false;
    glm::vec3 _showcasePosition{0.0f};
    glm::vec3 _showcaseLookAt{0.0f};

    glm::vec2 _viewport{1280.0f, 720.0f};
    float _fovY;
    bool _leftHanded = false;
    float _lensShift = 0.0f;
    float _near = 0.1f;
    float _far = 250.0f;
};

}  // namespace lh
