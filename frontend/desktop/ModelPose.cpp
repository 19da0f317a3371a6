// Poses from what the animators say: customers, the player's chores, the door; and the robot's roll.
#include "frontend/desktop/ModelPose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace lh {
namespace {

constexpr float kRunSpeed = 3.2f;  // m/s: above this a walk reads as a run

// The animator that drives the model: the model's object's own or the nearest parent's.
const Animator* AnimatorOf(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const auto* animator = at->GetComponent<Animator>()) return animator;
    }
    return nullptr;
}

Motion MotionOf(const Animator* animator, Build build, float speed) {
    if (animator != nullptr) {
        if (animator->GetBool("Fall")) return Motion::KnockedDown;
        if (animator->GetBool("WaitToPay")) return Motion::WaitToPay;
        if (animator->GetBool("Chair")) return Motion::Sit;
        if (animator->GetBool("Sneak")) return speed > 0.2f ? Motion::Flee : Motion::Stand;
        if (animator->GetBool("Cleaning")) return Motion::Clean;
        if (animator->GetBool("Spray")) return Motion::Spray;
    }
    if (build == Build::Door) return Motion::Door;
    if (build == Build::Wheels) return Motion::Roll;
    if (speed > kRunSpeed) return Motion::Run;
    if (speed > 0.25f) return Motion::Walk;
    return Motion::Stand;
}

glm::mat4 AboutX(float radians) {
    return glm::rotate(radians, glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace

Joint JointOf(std::string_view node) {
    struct Name {
        std::string_view name;
        Joint joint;
    };
    static constexpr Name kNames[] = {
        {"torso", Joint::Torso},        {"head", Joint::Head},        {"arm_l", Joint::ArmLeft},
        {"arm_r", Joint::ArmRight},     {"leg_l", Joint::LegLeft},    {"leg_r", Joint::LegRight},
        {"leaf_l", Joint::LeafLeft},    {"leaf_r", Joint::LeafRight}, {"wheel_l", Joint::WheelLeft},
        {"wheel_r", Joint::WheelRight},
    };
    for (const Name& n : kNames) {
        if (n.name == node) return n.joint;
    }
    return Joint::None;
}

Build BuildOf(Joint joint) {
    switch (joint) {
        case Joint::LeafLeft:
        case Joint::LeafRight:
            return Build::Door;
        case Joint::WheelLeft:
        case Joint::WheelRight:
            return Build::Wheels;
        default:
            return Build::Body;
    }
}

const PoseState& ModelPoser::Update(const SceneObject& object, Build build, double clock) {
    Record& record = _records[&object];
    const Vector3 position = object.Position();
    const float dt =
        record.lastClock < 0.0 ? 0.0f : static_cast<float>(std::clamp(clock - record.lastClock, 0.0, 0.1));
    PoseState& pose = record.pose;
    if (dt > 0.0f) {
        Vector3 moved = position - record.lastPosition;
        moved.y = 0.0f;
        const float measured = glm::length(moved) / dt;
        // Smoothed, since a fixed game step against the display's frames jitters the measure.
        pose.speed += (measured - pose.speed) * std::min(1.0f, dt * 10.0f);
        pose.wheelTurn += glm::length(moved) / 0.14f;
    }
    record.lastPosition = position;
    record.lastClock = clock;
    const Animator* animator = AnimatorOf(object);
    pose.motion = MotionOf(animator, build, pose.speed);
    // A walk cycle is a stride per 1.4 m at walking pace; working and waiting keep a slow steady beat.
    switch (pose.motion) {
        case Motion::Walk:
        case Motion::Run:
        case Motion::Flee:
            pose.cycle += dt * std::max(pose.speed, 1.0f) / 1.4f * 6.2832f;
            break;
        default:
            pose.cycle += dt * 6.0f;
            break;
    }
    pose.cycle = std::fmod(pose.cycle, 6.2831853f * 64.0f);  // whole cycles, so nothing jumps
    const float target = animator != nullptr && animator->GetBool("Open") ? 1.0f : 0.0f;
    pose.doorOpen += (target - pose.doorOpen) * std::min(1.0f, dt * 5.0f);
    return pose;
}

void ModelPoser::Sweep(double clock) {
    std::erase_if(_records, [clock](const auto& entry) { return clock - entry.second.lastClock > 2.0; });
}

glm::mat4 ModelPoser::BodyOffset(const PoseState& pose) {
    switch (pose.motion) {
        case Motion::Sit:
            return glm::translate(glm::vec3(0.0f, -0.43f, 0.0f));
        case Motion::KnockedDown:
            // On its back, head away from where it faced, lying on the floor.
            return glm::translate(glm::vec3(0.0f, 0.14f, 0.9f)) * AboutX(-1.5708f);
        case Motion::Run:
        case Motion::Flee:
            return glm::translate(glm::vec3(0.0f, 0.03f * std::abs(std::sin(pose.cycle)), 0.0f)) *
                   AboutX(0.18f);
        case Motion::Walk:
            return glm::translate(glm::vec3(0.0f, 0.02f * std::abs(std::sin(pose.cycle)), 0.0f));
        case Motion::Roll:
            return AboutX(std::clamp(pose.speed * 0.03f, 0.0f, 0.12f));
        default:
            return glm::mat4(1.0f);
    }
}

glm::mat4 ModelPoser::JointTurn(Joint joint, const PoseState& pose) {
    const float s = std::sin(pose.cycle);
    const bool left = joint == Joint::ArmLeft || joint == Joint::LegLeft;
    const float side = left ? 1.0f : -1.0f;
    switch (joint) {
        case Joint::None:
            return glm::mat4(1.0f);
        case Joint::LeafLeft:
        case Joint::LeafRight:
            // Both leaves swing inward, into the cafe.
            return glm::rotate((joint == Joint::LeafLeft ? -1.0f : 1.0f) * 1.4f * pose.doorOpen,
                               glm::vec3(0.0f, 1.0f, 0.0f));
        case Joint::WheelLeft:
        case Joint::WheelRight:
            return AboutX(pose.wheelTurn);
        default:
            break;
    }
    const bool arm = joint == Joint::ArmLeft || joint == Joint::ArmRight;
    const bool leg = joint == Joint::LegLeft || joint == Joint::LegRight;
    switch (pose.motion) {
        case Motion::Walk:
            if (arm) return AboutX(side * 0.5f * s);
            if (leg) return AboutX(-side * 0.55f * s);
            return glm::mat4(1.0f);
        case Motion::Run:
        case Motion::Flee:
            if (arm) return AboutX(side * 1.0f * s - 0.3f);
            if (leg) return AboutX(-side * 0.95f * s);
            return glm::mat4(1.0f);
        case Motion::Sit:
            // Thighs forward onto the seat; hands on the keyboard, fingers tapping.
            if (leg) return AboutX(-1.5708f);
            if (arm) return AboutX(-1.2f + 0.06f * std::sin(pose.cycle * 3.0f + side));
            if (joint == Joint::Head) return AboutX(0.08f);
            return glm::mat4(1.0f);
        case Motion::WaitToPay:
            // Arms folded in front, weight shifting, a glance around now and then.
            if (arm) return AboutX(-0.9f) * glm::rotate(side * -0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
            if (joint == Joint::Head)
                return glm::rotate(0.35f * std::sin(pose.cycle * 0.3f), glm::vec3(0.0f, 1.0f, 0.0f));
            if (joint == Joint::Torso) return glm::rotate(0.03f * s, glm::vec3(0.0f, 0.0f, 1.0f));
            return glm::mat4(1.0f);
        case Motion::KnockedDown:
            if (arm) return glm::rotate(side * 1.2f, glm::vec3(0.0f, 0.0f, 1.0f));
            if (leg) return glm::rotate(-side * 0.2f, glm::vec3(0.0f, 0.0f, 1.0f));
            return glm::mat4(1.0f);
        case Motion::Clean:
            // Both hands on the mop, sweeping side to side.
            if (arm) return AboutX(-0.8f) * glm::rotate(0.4f * s, glm::vec3(0.0f, 1.0f, 0.0f));
            if (joint == Joint::Torso) return glm::rotate(0.15f * s, glm::vec3(0.0f, 1.0f, 0.0f));
            return glm::mat4(1.0f);
        case Motion::Spray:
            // The extinguisher held out in front, shaking a little with the jet.
            if (arm) return AboutX(-1.35f + 0.04f * std::sin(pose.cycle * 5.0f));
            return glm::mat4(1.0f);
        default:
            // Standing: a slow breath in the arms.
            if (arm)
                return glm::rotate(side * (0.05f + 0.02f * std::sin(pose.cycle * 0.25f)),
                                   glm::vec3(0.0f, 0.0f, 1.0f));
            return glm::mat4(1.0f);
    }
}

}  // namespace lh
