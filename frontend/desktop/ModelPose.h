// How a model's rigid parts move: what the game's animation states and the object's own motion say a
// person, a door or the robot is doing, and the turn each named part takes for it.
#pragma once

#include <string_view>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"

namespace lh {

class SceneObject;

// The named parts animation knows, from the node names the model generator writes.
enum class Joint {
    None,
    Torso,
    Head,
    ArmLeft,
    ArmRight,
    LegLeft,
    LegRight,
    LeafLeft,
    LeafRight,
    WheelLeft,
    WheelRight
};

// The joint a node name stands for; None for the rest.
Joint JointOf(std::string_view node);

// What a model's named parts make it: a body that walks, sits and works, a door whose leaves swing, or
// a machine that rolls on its wheels.
enum class Build { Body, Door, Wheels };

// The build a part's joint gives its model (leaves a door, wheels a machine); Body for the rest.
Build BuildOf(Joint joint);

// What a posed model is doing this frame.
enum class Motion { Stand, Walk, Run, Sit, WaitToPay, Flee, KnockedDown, Clean, Spray, Door, Roll };

// The state one model is drawn in: its motion, how far through its cycle, and the door's or wheels'
// own amounts.
struct PoseState {
    Motion motion = Motion::Stand;
    float cycle = 0.0f;      // radians through the walk or work cycle
    float speed = 0.0f;      // m/s over the ground, smoothed
    float doorOpen = 0.0f;   // 0 shut .. 1 wide open, eased
    float wheelTurn = 0.0f;  // radians the wheels have rolled
};

// Reads what each posed object's animator says it is doing and keeps the little the desktop adds (walk
// cycles, a door's swing, distance rolled), one record per object. The animator is the nearest one on
// the object or a parent; the game sets its parameters:
//   - "Fall", "WaitToPay", "Chair", "Sneak" (a customer): knocked down, waiting beside the desk to pay,
//     sitting and typing at it, running off;
//   - "Cleaning", "Spray" (the player): mopping, spraying with the extinguisher;
//   - "Open" (a door): swinging open or shut.
// Without any of these a door stands, a machine on wheels rolls, and anything else walks or runs by its
// speed over the ground.
class ModelPoser {
  public:
    // The pose of the model of `build` drawn for `object` (the Renderable's object) at real time `clock`.
    const PoseState& Update(const SceneObject& object, Build build, double clock);
    // Forgets objects not updated for a while (pooled customers, unloaded scenes).
    void Sweep(double clock);

    // The whole model's placement in its object's frame (sitting lowers it, a fall lays it down).
    static glm::mat4 BodyOffset(const PoseState& pose);
    // The turn of one joint about its pivot, in the part's own frame.
    static glm::mat4 JointTurn(Joint joint, const PoseState& pose);

  private:
    struct Record {
        PoseState pose;
        Vector3 lastPosition{0.0f};
        double lastClock = -1.0;
    };
    std::unordered_map<const SceneObject*, Record> _records;
};

}  // namespace lh
