// The orbiting camera behind the player, as state for the front end to draw from.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace lh {

// A camera that orbits its target (the player) from behind. It has named states (say "Default" on foot
// and "Aim" closer in), each with its own mouse sensitivity, distance and height; scene files list them
// as parallel lists, item k of each list belonging to state k. The desktop feeds mouse movement through
// Orbit and places its camera at CameraPosition looking at LookPoint; game code changes the sensitivity
// from the settings menu. Lists of unequal length are reported when the camera wakes and read up to the
// shortest.
class ThirdPersonCamera : public Component {
    LH_COMPONENT(ThirdPersonCamera, Component)
  public:
    // One named camera state.
    struct State {
        std::string name;
        float xMouseSensitivity = 3.0f;  // degrees of yaw per unit of horizontal mouse movement
        float yMouseSensitivity = 3.0f;  // degrees of pitch per unit of vertical mouse movement
        float distance = 3.5f;           // m behind the target
        float height = 1.6f;             // m above the target's feet the camera looks at
    };

    Ref<SceneObject> _target;  // what it orbits
    std::vector<std::string> stateNames{"Default"};
    std::vector<float> xMouseSensitivity{3.0f};
    std::vector<float> yMouseSensitivity{3.0f};
    std::vector<float> distance{3.5f};
    std::vector<float> height{1.6f};
    int currentState = 0;     // index into the lists
    float yaw = 0.0f;         // degrees about the vertical; 0 looks along +Z
    float pitch = 15.0f;      // degrees, positive looks down on the target
    float minPitch = -40.0f;  // degrees
    float maxPitch = 70.0f;   // degrees

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<ThirdPersonCamera>& t);
    // Reports lists of unequal length, and a current state out of range.
    void Awake() override;

    // How many states there are (the shortest list's length).
    int StateCount() const;
    // State k, or the defaults when there is no such state.
    State GetState(int k) const;
    // The state in use.
    State Current() const { return GetState(currentState); }
    // Switches to the named state; false, keeping the current one, when there is none of that name.
    bool SetState(const std::string& name);
    // Sets the first state's mouse sensitivity (the settings menu's slider).
    void SetSensitivity(float x, float y);
    // Turns the camera by a mouse movement, scaled by the current state's sensitivity; pitch stays
    // within minPitch..maxPitch.
    void Orbit(float dx, float dy);

    // Where the camera stands: behind and above the target by the current state.
    Vector3 CameraPosition() const;
    // The point it looks at, above the target's feet.
    Vector3 LookPoint() const;
    // The camera's forward along the floor, for turning a stick into a world direction.
    Vector3 PlanarForward() const;
    // A stick or keys (x right, y forward) turned into the world x/z direction the controller wants.
    Vector2 MoveFromStick(Vector2 stick) const;
};

}  // namespace lh
