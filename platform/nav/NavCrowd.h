// Walking agents on a navigation mesh, steered round walls and each other by DetourCrowd.
#pragma once

#include "platform/nav/NavMesh.h"

#include <DetourCrowd.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace lh {

// Names an agent of one crowd. Stays valid until the agent is removed; a removed agent's id is never
// mistaken for a later agent's, and a default-made id names no agent at all.
struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out

    bool operator==(const NavAgentId&) const = default;
};

// How a walker moves. Speed and stopping distance can change later; the rest is fixed per agent.
struct NavAgentParams {
    float radius = 0.3f;                // m, body size for keeping apart from others
    float height = 1.8f;                // m
    float speed = 1.4f;                 // m/s, top walking speed (an unhurried adult)
    float acceleration = 8.0f;          // m/s², how quickly it gets up to speed and stops
    float stoppingDistance = 0.0f;      // m, halts once the path left is this short (0: walk all the way)
    int areaMask = NavMesh::kAllAreas;  // bit i set: may stand and walk on area i
};

// How hard agents work at not bumping into each other, from cheap to careful. It sets how many candidate
// velocities each agent scores per update.
enum class NavAvoidanceQuality { Low, Medium, Good, High };

// A crowd of walkers on one mesh: customers, staff, the odd delivery person. Agents are added with a
// position on the mesh, sent to destinations, and move only when Update runs. The mesh must outlive the
// crowd. Destinations and warps are snapped to the mesh within NavMesh::kSnapHorizontal (0.5 m) across and
// NavMesh::kSnapVertical (1 m) up or down, onto areas in the agent's area mask; further off than that they
// are refused.
class NavCrowd {
  public:
    // Crowds hold at least this many agents: a cafe of 256 stations with a customer walking to each.
    static constexpr int kDefaultMaxAgents = 512;
    // Larger agents than this are refused; it sizes the crowd's neighbour search.
    static constexpr float kDefaultMaxAgentRadius = 0.6f;  // m
    // Low: customers crossing head-on, filing through a doorway or heading for neighbouring desks still
    // keep their bodies apart (overlaps within a couple of centimetres; one ring of candidates round the
    // wanted velocity does as well there as two did), and it scores a quarter of the velocities Medium
    // does. The crowd is the largest single cost of a busy frame.
    static constexpr NavAvoidanceQuality kDefaultAvoidance = NavAvoidanceQuality::Low;
    // How far round itself an agent looks for others and for walls to steer clear of, in radii: 1.8 m for
    // a customer, most of a second of walking at their 2.2 m/s, time enough to turn aside. Looking further
    // mostly adds wall segments to score every candidate velocity against; much less and groups meeting
    // head-on lock up or push through each other.
    static constexpr float kCollisionQueryRadii = 6.0f;
    // RemainingDistance when there is no path to measure.
    static constexpr float kNoPath = std::numeric_limits<float>::infinity();

    // An empty crowd on mesh for up to maxAgents enabled agents. Should DetourCrowd fail to set up (out of
    // memory), every AddAgent is refused.
    explicit NavCrowd(NavMesh& mesh, int maxAgents = kDefaultMaxAgents,
                      float maxAgentRadius = kDefaultMaxAgentRadius,
                      NavAvoidanceQuality avoidance = kDefaultAvoidance);
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    // Crowds tell apart this many different area masks over their life; agents with yet another are
    // refused.
    static constexpr int kMaxAreaMasks = DT_CROWD_MAX_QUERY_FILTER_TYPE;

    // Adds a standing agent at the mesh point nearest position. Nothing when the position is off the mesh
    // (or its areas), the radius is over the crowd's limit, a setting is negative, the area mask is one too
    // many or the crowd is full.
    std::optional<NavAgentId> AddAgent(glm::vec3 position, const NavAgentParams& params = {});
    // Takes the agent out for good; false for an unknown id.
    bool RemoveAgent(NavAgentId agent);
    // True while the id names an agent of this crowd, enabled or not.
    bool Contains(NavAgentId agent) const;
    // Agents in the crowd, disabled ones included.
    int AgentCount() const { return _liveCount; }
    // Enabled agents there is room for before the crowd grows again (doubling, up to maxAgents): a
    // DetourCrowd costs in proportion to its room, not to the agents in it.
    int Capacity() const { return _capacity; }

    // Sends the agent toward point, snapped to the mesh. Returns false and changes nothing (the agent keeps
    // walking to its old destination, or keeps standing) when point is off the mesh beyond the snap
    // extents, or the agent is unknown or disabled. A stopped agent plans the path but stays put.
    bool SetDestination(NavAgentId agent, glm::vec3 point);
    // Drops the destination; the agent comes to a halt where it is.
    bool ResetPath(NavAgentId agent);
    // The snapped destination last accepted, if the agent has one.
    std::optional<glm::vec3> Destination(NavAgentId agent) const;

    // Holds the agent still at once: velocity zero, path and destination kept.
    bool Stop(NavAgentId agent);
    // Lets a stopped agent carry on along its path.
    bool Resume(NavAgentId agent);
    // True between Stop and Resume.
    bool IsStopped(NavAgentId agent) const;

    // Changes the top speed (m/s), taking effect at the next update.
    bool SetSpeed(NavAgentId agent, float speed);
    // Changes how far short of its destination (m) the agent halts.
    bool SetStoppingDistance(NavAgentId agent, float distance);
    // The agent's current settings.
    std::optional<NavAgentParams> Params(NavAgentId agent) const;

    // Puts the agent at point (snapped to the mesh) at once, standing, with no destination. False, and the
    // agent left where it was, when point is off the mesh. Works on disabled agents too: they reappear
    // there when enabled.
    bool Warp(NavAgentId agent, glm::vec3 point);

    // Where the agent stands, in metres; a disabled agent's last position. Zero for an unknown id. Between
    // crowd steps a walker is carried on as the last step moved it.
    glm::vec3 Position(NavAgentId agent) const;
    // The agent's velocity (m/s); zero when disabled or unknown.
    glm::vec3 Velocity(NavAgentId agent) const;
    // Metres left to walk along the planned path (its corners, not the straight line). kNoPath when there
    // is no destination, a path is still being planned, the planning failed, or the agent is disabled. A
    // destination that can't be reached is measured to the closest reachable point.
    float RemainingDistance(NavAgentId agent) const;
    // True once a path to the destination (or toward it, when out of reach) is planned.
    bool HasPath(NavAgentId agent) const;
    // True between SetDestination and the path being ready; long routes take a few updates.
    bool PathPending(NavAgentId agent) const;

    // Puts a disabled agent back into the crowd where it was, with its settings and standing still. False
    // when the crowd has no room.
    bool Enable(NavAgentId agent);
    // Takes the agent out of the crowd, so it neither moves nor blocks anyone, keeping its position and
    // settings; its destination is dropped.
    bool Disable(NavAgentId agent);
    // False for disabled and unknown agents.
    bool IsEnabled(NavAgentId agent) const;

    // Advances every enabled agent by dt seconds. The crowd itself is stepped once at least kStepSeconds
    // of game time have gathered, by all of that time; in between, Position carries walkers on at their
    // velocity, so they glide at any frame rate. Nothing to do (no agent walking, drifting or waiting for a
    // path) costs no crowd step. An agent that wants to walk but has got no further than kStuckProgress in
    // kStuckSeconds (two people meeting in a doorway, a path planned before a wall appeared) plans its
    // path afresh; stuck again straight after, it is also moved a small step aside.
    void Update(float dt);

    // The crowd steers 30 times a second: at a walker's 2.2 m/s that is 7 cm a step, far inside the
    // 1.8 m it looks round itself, and it halves the crowd's cost at the game's 60 frames a second.
    static constexpr float kStepSeconds = 1.0f / 30.0f;
    // DetourCrowd looks for a walker's next corners along its whole corridor at every step, so a long
    // route (across a hall of stations) costs in proportion to its length. A walker is given its route this
    // many polygons at a time instead, and more is handed over before fewer than 11 polygons or 3 m of it
    // are left: it only ever steers for its next corner or two, which lie well inside that, and a long walk
    // costs what a short one does.
    static constexpr int kWindowPolys = 14;
    // Each walker straightens its route by line of sight (cutting corners its path no longer needs) every
    // this many crowd steps, walkers taking turns; its path's corners are still followed every step.
    static constexpr int kShortcutSteps = 4;

    // An agent that has moved less than this over kStuckSeconds while it wants to walk is stuck.
    static constexpr float kStuckProgress = 0.5f;  // m
    static constexpr float kStuckSeconds = 3.0f;
    // The sideways step a repeatedly stuck agent takes.
    static constexpr float kNudge = 0.4f;  // m
    // Fresh paths planned for stuck agents so far, over the crowd's life.
    int RepathCount() const { return _repaths; }
    // Crowd steps skipped because nothing moved.
    int IdleUpdates() const { return _idleUpdates; }
    // Crowd steps taken so far.
    int Steps() const { return _steps; }
    // Times more of a long route was handed over to a walker, over the crowd's life.
    int Handovers() const { return _handovers; }

  private:
    // What the crowd keeps about an agent, in or out of DetourCrowd.
    struct Slot {
        NavAgentParams params;
        glm::vec3 position{0.0f};     // m, kept up to date only while disabled
        glm::vec3 destination{0.0f};  // m, on the mesh
        int crowdIndex = -1;          // DetourCrowd's index, -1 while disabled
        int filter = 0;               // DetourCrowd's query filter for the agent's area mask
        std::uint32_t generation = 1;
        bool used = false;
        bool hasDestination = false;
        bool stopped = false;
        bool arrived = false;      // within stopping distance, holding still
        glm::vec3 stepFrom{0.0f};  // m, where it stood before the last crowd step
        // Where the last crowd step left it and how fast it went there (m, m/s): read every frame by
        // whoever follows it, and only a crowd step (or Stop) changes them.
        glm::vec3 at{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 progressFrom{0.0f};  // m, where it stood when it last made headway
        float sinceProgress = 0.0f;    // s, spent wanting to walk without getting anywhere
        int stuckRuns = 0;             // fresh paths since it last got anywhere
        // The route past the part DetourCrowd is given (kWindowPolys), last polygon first so it is handed
        // over from the back; and the polygon that part ended with when it was cut, which tells whether
        // the corridor is still the route it was cut from.
        std::vector<dtPolyRef> beyond;
        dtPolyRef windowEnd = 0;
    };

    Slot* Find(NavAgentId agent);
    const Slot* Find(NavAgentId agent) const;
    // The nearest mesh point within the snap extents on the filter's areas, or 0.
    dtPolyRef Snap(glm::vec3 point, int filter, glm::vec3& onMesh) const;
    // The query filter for an area mask, set up on first use; -1 when the crowd has no filter left.
    int FilterFor(int areaMask);
    // DetourCrowd's parameters for the slot as it is now (stopped and arrived agents get no speed).
    dtCrowdAgentParams CrowdParams(const Slot& slot) const;
    // Adds the slot's agent to DetourCrowd at its stored position.
    bool Insert(Slot& slot);
    void PushParams(const Slot& slot);
    // Halts agents that came within their stopping distance, and starts them again if pushed away.
    void UpdateArrivals();
    // True when any enabled agent walks, drifts or waits for a path, so the crowd has work to do.
    bool AnyoneMoving() const;
    // Sets each walker's steering for the coming step: avoidance only with someone near, the line-of-sight
    // shortcut in turn.
    void PrepareStep();
    // Cuts each fresh long corridor to kWindowPolys and hands over more of the route as the walker uses
    // it up; forgets the rest once DetourCrowd plans afresh.
    void FollowWindows();
    // The route a walker is given, window and the rest, in order, into out; its polygon count.
    int WholeRoute(const Slot& slot, const dtPathCorridor& corridor, dtPolyRef* out, int room) const;
    // Notes where each agent stands and how fast it goes after a crowd step.
    void KeepStates();
    // Plans stuck agents' paths afresh, nudging the repeatedly stuck aside.
    void UpdateProgress(float dt);
    // Moves the agent kNudge aside of the way it heads (along the mesh, never through a wall).
    void Nudge(Slot& slot);

    using CrowdPtr = std::unique_ptr<dtCrowd, void (*)(dtCrowd*)>;
    // A DetourCrowd with room for capacity agents, the avoidance settings and every filter in use; null
    // when out of memory.
    CrowdPtr MakeCrowd(int capacity) const;
    // Moves every enabled agent into a crowd twice the size (at most the limit); false when at the limit
    // or out of memory, with nothing changed.
    bool Grow();

    CrowdPtr _crowd;
    NavMesh::DetourQueryPtr _query;
    dtNavMesh* _detourMesh = nullptr;
    dtObstacleAvoidanceParams _avoidance{};
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<unsigned short> _filterMasks;        // include flags of each query filter in use, by index
    float _maxAgentRadius = kDefaultMaxAgentRadius;  // m
    int _maxAgents = kDefaultMaxAgents;
    int _capacity = 0;  // agents the DetourCrowd in use has room for
    int _liveCount = 0;
    int _enabledCount = 0;
    int _repaths = 0;
    int _idleUpdates = 0;
    int _steps = 0;
    int _handovers = 0;
    float _unstepped = 0.0f;  // s of game time gathered since the crowd last stepped
    float _lastStep = 0.0f;   // s the last crowd step moved everyone by; 0 after a step skipped
    bool _ready = false;
};

}  // namespace lh
