// A walker that the navigation service steers across the mesh: customers, staff, anyone who paths.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavCrowd.h"

namespace lh {

class NavigationService;

// Puts its object into the world's navigation crowd while it is enabled, standing at the object's position
// (snapped onto the mesh). From then on the agent owns the object's position: the navigation service
// writes it back every frame (moves made by anyone else are undone; use Warp to put it somewhere) and turns
// the object to face where it walks. Game code sends it places with SetDestination and reads Velocity to
// drive walk animations. Disabling takes it out of the crowd, so it neither moves nor blocks anyone; its
// settings (its fields) are kept, its destination and being stopped are dropped. Settings changed while it
// walks take effect next frame; a new radius, height, acceleration or area mask puts it back into the crowd
// where it stands, so it sets off again from standing.
class NavMeshAgent : public Component {
    LH_COMPONENT(NavMeshAgent, Component)
  public:
    // The fields' defaults, which out-of-range values are replaced by.
    static constexpr float kDefaultSpeed = 3.5f;
    static constexpr float kDefaultAcceleration = 8.0f;
    static constexpr float kDefaultAngularSpeed = 120.0f;
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 2.0f;

    float speed = kDefaultSpeed;                // m/s, top walking speed
    float acceleration = kDefaultAcceleration;  // m/s², how quickly it gets up to speed and stops
    float angularSpeed = kDefaultAngularSpeed;  // degrees/s, how fast it turns to face where it walks
    float stoppingDistance = 0.0f;  // m, halts once the path left is this short (0: walk all the way)
    float radius = kDefaultRadius;  // m, body size for keeping apart from others; at most the crowd's limit
    float height = kDefaultHeight;  // m
    int areaMask = -1;              // bit i set: may walk on area i (-1: everywhere)
    // Kept for scenes; agents always ease into their destination over their last two radii.
    bool autoBraking = true;

    // Lists the fields scene files set and the methods scripts and bindings call.
    static void Describe(TypeBuilder<NavMeshAgent>& t);
    void OnEnable() override;
    void OnDisable() override;

    // Sends it toward point, snapped to the mesh. False, and nothing changes, when the point is off the
    // mesh beyond the snap reach (0.5 m across, 1 m up or down) or the agent is not on a mesh.
    bool SetDestination(Vector3 point);
    // Holds it still where it is (true), keeping its path, or lets it walk on (false).
    void SetStopped(bool stopped);
    // True while held by SetStopped; kept through mesh rebuilds, cleared when the agent is enabled again
    // (it enters the crowd afresh, as engines do).
    bool IsStopped() const { return _stopped; }
    // m/s, zero when it stands or is off the mesh.
    Vector3 Velocity() const;
    // Metres left along its path; 0 once it stands at its destination, infinity while it has no path
    // (none asked for, still being planned, or off the mesh).
    float RemainingDistance() const;
    // True once a path toward its destination is planned.
    bool HasPath() const;
    // True between SetDestination and the path being ready.
    bool PathPending() const;
    // Puts it at position (snapped onto the mesh) at once, standing, with no destination; this is how an
    // agent is moved other than by walking. False, leaving it where it was, when position is off the mesh
    // or the agent is disabled.
    bool Warp(Vector3 position);
    // Drops the destination; it comes to a halt where it is.
    void ResetPath();
    // The point on the mesh it is walking to; its own position when it has none.
    Vector3 Destination() const;
    // True while it stands in the crowd: enabled, and placed on a mesh.
    bool IsOnNavMesh() const { return _id.has_value(); }
    // Changes the top speed (m/s), at once if it is walking.
    void SetSpeed(float metresPerSecond);

  private:
    friend class NavigationService;

    // The world's navigation service, when it has one.
    NavigationService* Navigation() const;
    // The crowd's settings from the fields, with bad values (negative, not finite) replaced by defaults.
    NavAgentParams Params() const;
    // Replaces out-of-range fields with their defaults, naming each in the log; once per enable.
    void CheckFields();

    NavigationService* _nav = nullptr;  // the service, while registered with it
    std::optional<NavAgentId> _id;      // while in the service's crowd
    NavAgentParams _sent;               // what the crowd was last told, to notice edited fields
    int _slot = -1;                     // index in the service's list while registered
    bool _stopped = false;
    // The yaw (radians) the service last turned the object to, the local rotation that gave it and the
    // velocity it turned for; whether that yaw was the velocity's own.
    float _yaw = 0.0f;
    Quaternion _turnedTo{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _turnedFor{0.0f};
    bool _turned = false;
    bool _facesItsWay = false;
};

}  // namespace lh
