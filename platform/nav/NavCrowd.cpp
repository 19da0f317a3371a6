// Agent bookkeeping on top of DetourCrowd: stable ids, stop and resume, arrival, enable and disable.
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

namespace lh {

namespace {

// The crowd's own lookups (snapping, measuring corridors) need no path search nodes to speak of.
constexpr int kQueryNodes = 64;
// Corners measured for RemainingDistance; DetourCrowd's corridors hold 256 polygons.
constexpr int kMaxMeasuredCorners = 256;
// A walker's route, window and the rest: never longer than the corridor it was cut from, give or take the
// polygons a walker steps back over.
constexpr int kMaxRoutePolys = 2 * kMaxMeasuredCorners;
// A corridor this much longer than a window is cut; shorter ones are left whole.
constexpr int kCutAbove = NavCrowd::kWindowPolys + 4;
// More of the route is handed over once fewer polygons than this are left in the window: DetourCrowd plans
// afresh a corridor shorter than 10 that does not reach the destination, so the window never gets there.
constexpr int kRefillBelow = 11;
// ...or once the window's end is this near: DetourCrowd slows a walker coming up to its corridor's end.
constexpr float kRefillDistance = 3.0f;  // m
// The longest window handed to DetourCrowd, polygons tiny as they may be.
constexpr int kMaxWindowPolys = 4 * NavCrowd::kWindowPolys;
// How far past its stopping distance a halted agent must be pushed before it walks back.
constexpr float kArrivalSlackRadii = 1.0f;  // agent radii

// No separation steering: it pushes agents apart from anyone within the query range (1.8 m at a
// customer's radius) and near a destination, where the wanted speed is small, that push wins and agents drift
// off the spot. Collision resolution still keeps bodies from overlapping. Avoidance and the line-of-sight
// shortcut are switched on per step (PrepareStep).
constexpr unsigned char kWalkingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
// A path whose end lies further than this from the destination stops short of it.
constexpr float kCompletePathSlack = 0.01f;  // m
// Float sums of frame times fall a hair short of the step they add up to.
constexpr float kStepSlack = 1e-5f;  // s
// Held agents skip avoidance too: they have no velocity to choose, only shoves from others to take.
constexpr unsigned char kHeldFlags = 0;

void FreeCrowd(dtCrowd* crowd) {
    dtFreeCrowd(crowd);
}

// DetourCrowd walks every agent place it has, used or not, several times a step: it starts this small and
// doubles as it fills, up to the crowd's limit.
constexpr int kFirstCapacity = 32;

// Adaptive sampling per quality: divisions per ring, rings, refinement passes. Low scores 6 velocities per
// agent per update, Medium 22, and each step up from there roughly doubles them.
struct Sampling {
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
};
constexpr Sampling kSampling[] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

dtObstacleAvoidanceParams AvoidanceFor(NavAvoidanceQuality quality, dtObstacleAvoidanceParams params) {
    const Sampling& s = kSampling[static_cast<int>(quality)];
    params.velBias = 0.5f;
    params.adaptiveDivs = s.divisions;
    params.adaptiveRings = s.rings;
    params.adaptiveDepth = s.depth;
    return params;
}

glm::vec3 ToVec(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius, NavAvoidanceQuality avoidance)
    : _crowd(nullptr, FreeCrowd),
      _query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      _detourMesh(mesh.DetourMesh()),
      _maxAgentRadius(maxAgentRadius),
      _maxAgents(std::max(1, maxAgents)),
      _capacity(std::min(_maxAgents, kFirstCapacity)) {
    if (!_query || !(maxAgentRadius > 0.0f)) return;
    if (dtStatusFailed(_query->init(_detourMesh, kQueryNodes))) return;
    {
        // DetourCrowd's own defaults, tuned to the quality asked for.
        const CrowdPtr defaults(dtAllocCrowd(), FreeCrowd);
        if (!defaults || !defaults->init(1, _maxAgentRadius, _detourMesh)) return;
        _avoidance = AvoidanceFor(avoidance, *defaults->getObstacleAvoidanceParams(0));
    }
    // Filter 0 lets agents anywhere, as every area's flag bit is within its include flags.
    _filterMasks.push_back(static_cast<unsigned short>(dtQueryFilter().getIncludeFlags()));
    _crowd = MakeCrowd(_capacity);
    if (!_crowd) return;
    // Customers come and go all day: the bookkeeping is sized for a full crowd up front.
    _slots.reserve(static_cast<std::size_t>(_maxAgents));
    _freeSlots.reserve(static_cast<std::size_t>(_maxAgents));
    _ready = true;
}

NavCrowd::CrowdPtr NavCrowd::MakeCrowd(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd(), FreeCrowd);
    if (!crowd || !crowd->init(capacity, _maxAgentRadius, _detourMesh)) return CrowdPtr(nullptr, FreeCrowd);
    crowd->setObstacleAvoidanceParams(0, &_avoidance);
    for (std::size_t k = 0; k < _filterMasks.size(); ++k) {
        dtQueryFilter* filter = crowd->getEditableFilter(static_cast<int>(k));
        if (filter == nullptr) break;  // never: there are no more masks than filters
        filter->setIncludeFlags(_filterMasks[k]);
        filter->setExcludeFlags(0);
    }
    return crowd;
}

bool NavCrowd::Grow() {
    const int capacity = std::min(_maxAgents, _capacity * 2);
    if (capacity <= _capacity) return false;
    CrowdPtr grown = MakeCrowd(capacity);
    if (!grown) return false;
    // Everyone moves across as they are: place, speed, path and what they are waiting for. In slot order,
    // so the same history always gives the same crowd.
    std::vector<int> moved(_slots.size(), -1);
    for (std::size_t k = 0; k < _slots.size(); ++k) {
        const Slot& slot = _slots[k];
        if (!slot.used || slot.crowdIndex < 0) continue;
        const dtCrowdAgent* from = _crowd->getAgent(slot.crowdIndex);
        const int index = grown->addAgent(from->npos, &from->params);
        if (index < 0) return false;  // off the mesh it stands on: the old crowd stays in use
        moved[k] = index;
        dtCrowdAgent* to = grown->getEditableAgent(index);
        dtVcopy(to->npos, from->npos);
        dtVcopy(to->vel, from->vel);
        dtVcopy(to->dvel, from->dvel);
        dtVcopy(to->nvel, from->nvel);
        to->desiredSpeed = from->desiredSpeed;
        to->topologyOptTime = from->topologyOptTime;
        to->targetReplanTime = from->targetReplanTime;
        const dtPathCorridor& corridor = from->corridor;
        if (from->targetState == DT_CROWDAGENT_TARGET_VALID && corridor.getPathCount() > 0) {
            to->corridor.reset(corridor.getFirstPoly(), from->npos);
            to->corridor.setCorridor(corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
            to->partial = from->partial;
            to->targetState = from->targetState;
            to->targetRef = from->targetRef;
            dtVcopy(to->targetPos, from->targetPos);
            to->targetReplan = from->targetReplan;
        } else if (from->targetState != DT_CROWDAGENT_TARGET_NONE && from->targetRef != 0) {
            // A path still being planned is asked for again of the new crowd's planner.
            grown->requestMoveTarget(index, from->targetRef, from->targetPos);
        } else {
            to->targetState = from->targetState;
        }
    }
    for (std::size_t k = 0; k < _slots.size(); ++k) {
        if (moved[k] >= 0) _slots[k].crowdIndex = moved[k];
    }
    _crowd = std::move(grown);
    _capacity = capacity;
    return true;
}

// The crowd and query point into the mesh, which the caller keeps; nothing here outlives them.
NavCrowd::~NavCrowd() = default;

NavCrowd::Slot* NavCrowd::Find(NavAgentId agent) {
    if (agent.index >= _slots.size()) return nullptr;
    Slot& slot = _slots[agent.index];
    return slot.used && slot.generation == agent.generation ? &slot : nullptr;
}

const NavCrowd::Slot* NavCrowd::Find(NavAgentId agent) const {
    if (agent.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[agent.index];
    return slot.used && slot.generation == agent.generation ? &slot : nullptr;
}

int NavCrowd::FilterFor(int areaMask) {
    const auto flags = static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu);
    const auto known = std::find(_filterMasks.begin(), _filterMasks.end(), flags);
    if (known != _filterMasks.end()) return static_cast<int>(known - _filterMasks.begin());
    if (static_cast<int>(_filterMasks.size()) >= kMaxAreaMasks) return -1;
    const int index = static_cast<int>(_filterMasks.size());
    dtQueryFilter* filter = _crowd->getEditableFilter(index);
    if (filter == nullptr) return -1;
    // Crowds made later, as the crowd grows, are given every filter in use (MakeCrowd).
    filter->setIncludeFlags(flags);
    filter->setExcludeFlags(0);
    _filterMasks.push_back(flags);
    return index;
}

dtPolyRef NavCrowd::Snap(glm::vec3 point, int filter, glm::vec3& onMesh) const {
    if (!_ready) return 0;
    const float extents[3] = {NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, NavMesh::kSnapHorizontal};
    dtPolyRef ref = 0;
    float nearest[3] = {0.0f, 0.0f, 0.0f};
    if (dtStatusFailed(_query->findNearestPoly(&point.x, extents, _crowd->getFilter(filter), &ref, nearest)))
        return 0;
    if (ref != 0) onMesh = ToVec(nearest);
    return ref;
}

dtCrowdAgentParams NavCrowd::CrowdParams(const Slot& slot) const {
    const bool held = slot.stopped || slot.arrived;
    dtCrowdAgentParams p{};
    p.radius = slot.params.radius;
    p.height = slot.params.height;
    p.maxAcceleration = slot.params.acceleration;
    p.maxSpeed = held ? 0.0f : slot.params.speed;
    // Ranges as multiples of the radius, as DetourCrowd's own tuning suggests.
    p.collisionQueryRange = slot.params.radius * kCollisionQueryRadii;
    p.pathOptimizationRange = slot.params.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = held ? kHeldFlags : kWalkingFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(slot.filter);
    p.userData = nullptr;
    return p;
}

bool NavCrowd::Insert(Slot& slot) {
    if (_enabledCount >= _capacity && !Grow()) return false;
    const dtCrowdAgentParams params = CrowdParams(slot);
    const int index = _crowd->addAgent(&slot.position.x, &params);
    if (index < 0) return false;
    slot.crowdIndex = index;
    slot.stepFrom = slot.position;
    slot.at = ToVec(_crowd->getAgent(index)->npos);
    slot.velocity = glm::vec3(0.0f);
    slot.beyond.clear();
    ++_enabledCount;
    return true;
}

void NavCrowd::PushParams(const Slot& slot) {
    if (slot.crowdIndex < 0) return;
    const dtCrowdAgentParams params = CrowdParams(slot);
    _crowd->updateAgentParameters(slot.crowdIndex, &params);
}

std::optional<NavAgentId> NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    if (!_ready || _enabledCount >= _maxAgents) return std::nullopt;
    const bool sane = params.radius >= 0.0f && params.radius <= _maxAgentRadius && params.height > 0.0f &&
                      params.speed >= 0.0f && params.acceleration >= 0.0f && params.stoppingDistance >= 0.0f;
    if (!sane) return std::nullopt;
    const int filter = FilterFor(params.areaMask);
    if (filter < 0) return std::nullopt;
    glm::vec3 onMesh(0.0f);
    if (Snap(position, filter, onMesh) == 0) return std::nullopt;

    std::uint32_t index = 0;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    const std::uint32_t generation = slot.generation;
    // Customers come and go all day through the same few slots: the route's room stays with the slot.
    std::vector<dtPolyRef> beyond = std::move(slot.beyond);
    slot = Slot{};
    slot.generation = generation;
    slot.beyond = std::move(beyond);
    slot.beyond.clear();
    slot.beyond.reserve(static_cast<std::size_t>(kMaxRoutePolys));
    slot.params = params;
    slot.position = onMesh;
    slot.filter = filter;
    if (!Insert(slot)) {
        _freeSlots.push_back(index);
        return std::nullopt;
    }
    slot.used = true;
    ++_liveCount;
    return NavAgentId{index, generation};
}

bool NavCrowd::RemoveAgent(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    if (slot->crowdIndex >= 0) {
        _crowd->removeAgent(slot->crowdIndex);
        --_enabledCount;
    }
    slot->used = false;
    slot->crowdIndex = -1;
    // Skip 0 on wrap-around, which would make default-made ids valid.
    if (++slot->generation == 0) slot->generation = 1;
    _freeSlots.push_back(agent.index);
    --_liveCount;
    return true;
}

bool NavCrowd::Contains(NavAgentId agent) const {
    return Find(agent) != nullptr;
}

bool NavCrowd::SetDestination(NavAgentId agent, glm::vec3 point) {
    Slot* slot = Find(agent);
    if (slot == nullptr || slot->crowdIndex < 0) return false;
    glm::vec3 onMesh(0.0f);
    const dtPolyRef ref = Snap(point, slot->filter, onMesh);
    if (ref == 0 || !_crowd->requestMoveTarget(slot->crowdIndex, ref, &onMesh.x)) return false;
    slot->beyond.clear();
    slot->destination = onMesh;
    slot->hasDestination = true;
    slot->progressFrom = ToVec(_crowd->getAgent(slot->crowdIndex)->npos);
    slot->sinceProgress = 0.0f;
    slot->stuckRuns = 0;
    if (slot->arrived) {
        slot->arrived = false;
        PushParams(*slot);
    }
    return true;
}

bool NavCrowd::ResetPath(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    if (slot->crowdIndex >= 0) _crowd->resetMoveTarget(slot->crowdIndex);
    slot->beyond.clear();
    slot->hasDestination = false;
    if (slot->arrived) {
        slot->arrived = false;
        PushParams(*slot);
    }
    return true;
}

std::optional<glm::vec3> NavCrowd::Destination(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr || !slot->hasDestination) return std::nullopt;
    return slot->destination;
}

bool NavCrowd::Stop(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    slot->stopped = true;
    if (slot->crowdIndex >= 0) {
        PushParams(*slot);
        // No coasting to a halt: the game stops someone when it needs them standing right there.
        dtCrowdAgent* ag = _crowd->getEditableAgent(slot->crowdIndex);
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
        slot->velocity = glm::vec3(0.0f);
    }
    return true;
}

bool NavCrowd::Resume(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    slot->stopped = false;
    PushParams(*slot);
    return true;
}

bool NavCrowd::IsStopped(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    return slot != nullptr && slot->stopped;
}

bool NavCrowd::SetSpeed(NavAgentId agent, float speed) {
    Slot* slot = Find(agent);
    if (slot == nullptr || !(speed >= 0.0f)) return false;
    slot->params.speed = speed;
    PushParams(*slot);
    return true;
}

bool NavCrowd::SetStoppingDistance(NavAgentId agent, float distance) {
    Slot* slot = Find(agent);
    if (slot == nullptr || !(distance >= 0.0f)) return false;
    slot->params.stoppingDistance = distance;
    // Re-judged at the next update; an agent held short of a now shorter distance walks on.
    if (slot->arrived) {
        slot->arrived = false;
        PushParams(*slot);
    }
    return true;
}

std::optional<NavAgentParams> NavCrowd::Params(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr) return std::nullopt;
    return slot->params;
}

bool NavCrowd::Warp(NavAgentId agent, glm::vec3 point) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    glm::vec3 onMesh(0.0f);
    if (Snap(point, slot->filter, onMesh) == 0) return false;
    slot->position = onMesh;
    slot->hasDestination = false;
    slot->arrived = false;
    if (slot->crowdIndex < 0) return true;
    // DetourCrowd has no teleport; a fresh agent at the new spot starts with a clean corridor.
    _crowd->removeAgent(slot->crowdIndex);
    --_enabledCount;
    slot->crowdIndex = -1;
    return Insert(*slot);
}

glm::vec3 NavCrowd::Position(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr) return glm::vec3(0.0f);
    if (slot->crowdIndex < 0) return slot->position;
    const glm::vec3 at = slot->at;
    // The step's own displacement, walls slid along and shoves taken, not the velocity it aimed for.
    if (!(_lastStep > 0.0f) || slot->stopped) return at;
    return at + (at - slot->stepFrom) * (_unstepped / _lastStep);
}

glm::vec3 NavCrowd::Velocity(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr || slot->crowdIndex < 0) return glm::vec3(0.0f);
    return slot->velocity;
}

float NavCrowd::RemainingDistance(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr || !HasPath(agent)) return kNoPath;
    const dtCrowdAgent* ag = _crowd->getAgent(slot->crowdIndex);
    const dtPathCorridor& corridor = ag->corridor;
    std::array<dtPolyRef, kMaxRoutePolys> route{};
    const int polys = WholeRoute(*slot, corridor, route.data(), kMaxRoutePolys);
    std::array<float, kMaxMeasuredCorners * 3> corners{};
    int count = 0;
    if (polys == 0 ||
        dtStatusFailed(_query->findStraightPath(ag->npos, corridor.getTarget(), route.data(), polys,
                                                corners.data(), nullptr, nullptr, &count,
                                                kMaxMeasuredCorners)) ||
        count == 0) {
        return dtVdist(ag->npos, corridor.getTarget());
    }
    float distance = dtVdist(ag->npos, corners.data());
    for (int i = 1; i < count; ++i) {
        distance +=
            dtVdist(&corners[static_cast<std::size_t>(i - 1) * 3], &corners[static_cast<std::size_t>(i) * 3]);
    }
    // A route with more corners than we measure still has its last stretch to the target.
    if (count == kMaxMeasuredCorners) {
        distance += dtVdist(&corners[static_cast<std::size_t>(count - 1) * 3], corridor.getTarget());
    }
    return distance;
}

int NavCrowd::WholeRoute(const Slot& slot, const dtPathCorridor& corridor, dtPolyRef* out, int room) const {
    const int window = std::min(corridor.getPathCount(), room);
    std::copy_n(corridor.getPath(), window, out);
    int count = window;
    for (auto it = slot.beyond.rbegin(); it != slot.beyond.rend() && count < room; ++it) out[count++] = *it;
    return count;
}

void NavCrowd::KeepStates() {
    for (Slot& slot : _slots) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(slot.crowdIndex);
        slot.at = ToVec(ag->npos);
        slot.velocity = ToVec(ag->vel);
    }
}

void NavCrowd::FollowWindows() {
    std::array<dtPolyRef, kMaxWindowPolys> window{};
    for (Slot& slot : _slots) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        dtCrowdAgent* ag = _crowd->getEditableAgent(slot.crowdIndex);
        dtPathCorridor& corridor = ag->corridor;
        const int count = corridor.getPathCount();
        // DetourCrowd starts the replan clock again whenever it sets a new corridor: a fresh plan (or one
        // under way) is no longer the route the rest was cut from.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplanTime == 0.0f || count == 0 ||
            corridor.getLastPoly() != slot.windowEnd)
            slot.beyond.clear();
        if (slot.beyond.empty()) {
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || count <= kCutAbove) continue;
            const dtPolyRef* path = corridor.getPath();
            for (int k = count - 1; k >= kWindowPolys; --k) slot.beyond.push_back(path[k]);
            std::copy_n(path, kWindowPolys, window.begin());
            slot.windowEnd = window[kWindowPolys - 1];
            corridor.setCorridor(corridor.getTarget(), window.data(), kWindowPolys);
            continue;
        }
        const bool endNear = ag->ncorners > 0 &&
                             (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0 &&
                             dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < kRefillDistance;
        if ((count >= kRefillBelow && !endNear) || count > kMaxWindowPolys - kWindowPolys) continue;
        // Handed over up to a window's length more, as long as the mesh still has those polygons (a tile
        // rebuilt round an obstacle renews its polygons): past one it no longer has, the route is planned
        // afresh from here.
        std::copy_n(corridor.getPath(), count, window.begin());
        int length = count;
        bool stale = false;
        const dtQueryFilter* filter = _crowd->getFilter(slot.filter);
        while (!slot.beyond.empty() && length < count + kWindowPolys) {
            const dtPolyRef next = slot.beyond.back();
            if (!_query->isValidPolyRef(next, filter)) {
                stale = true;
                break;
            }
            window[static_cast<std::size_t>(length++)] = next;
            slot.beyond.pop_back();
        }
        slot.windowEnd = window[static_cast<std::size_t>(length - 1)];
        corridor.setCorridor(corridor.getTarget(), window.data(), length);
        ++_handovers;
        if (stale) {
            slot.beyond.clear();
            _crowd->requestMoveTarget(slot.crowdIndex, ag->targetRef, ag->targetPos);
        }
    }
}

bool NavCrowd::HasPath(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
    return _crowd->getAgent(slot->crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::PathPending(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
    const unsigned char state = _crowd->getAgent(slot->crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::Enable(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    if (slot->crowdIndex >= 0) return true;
    if (_enabledCount >= _maxAgents) return false;
    return Insert(*slot);
}

bool NavCrowd::Disable(NavAgentId agent) {
    Slot* slot = Find(agent);
    if (slot == nullptr) return false;
    if (slot->crowdIndex < 0) return true;
    slot->position = ToVec(_crowd->getAgent(slot->crowdIndex)->npos);
    _crowd->removeAgent(slot->crowdIndex);
    --_enabledCount;
    slot->crowdIndex = -1;
    slot->hasDestination = false;
    slot->arrived = false;
    return true;
}

bool NavCrowd::IsEnabled(NavAgentId agent) const {
    const Slot* slot = Find(agent);
    return slot != nullptr && slot->crowdIndex >= 0;
}

void NavCrowd::Update(float dt) {
    if (!_ready || !(dt > 0.0f)) return;
    _unstepped += dt;
    if (_unstepped + kStepSlack < kStepSeconds) return;
    const float step = _unstepped;
    _unstepped = 0.0f;
    if (!AnyoneMoving()) {
        ++_idleUpdates;
        _lastStep = 0.0f;
        return;
    }
    ++_steps;
    PrepareStep();
    _crowd->update(step, nullptr);
    _lastStep = step;
    KeepStates();
    FollowWindows();
    UpdateArrivals();
    UpdateProgress(step);
}

void NavCrowd::PrepareStep() {
    for (std::size_t k = 0; k < _slots.size(); ++k) {
        Slot& slot = _slots[k];
        if (!slot.used || slot.crowdIndex < 0) continue;
        dtCrowdAgent* ag = _crowd->getEditableAgent(slot.crowdIndex);
        slot.stepFrom = ToVec(ag->npos);
        if (slot.stopped || slot.arrived) continue;
        unsigned char flags = kWalkingFlags;
        // Alone, the path's corners already keep a walker clear of walls: scoring velocities buys nothing.
        // Whoever the last step found within its query range is steered round from this step on.
        if (ag->nneis > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        if ((k + static_cast<std::size_t>(_steps)) % kShortcutSteps == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        ag->params.updateFlags = flags;
    }
}

bool NavCrowd::AnyoneMoving() const {
    for (const Slot& slot : _slots) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        if (slot.hasDestination && !slot.stopped && !slot.arrived) return true;
        // Pushed, or coasting to a halt after its path was dropped.
        if (slot.velocity != glm::vec3(0.0f)) return true;
    }
    return false;
}

void NavCrowd::UpdateProgress(float dt) {
    for (Slot& slot : _slots) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(slot.crowdIndex);
        const glm::vec3 at = ToVec(ag->npos);
        const bool wants = slot.hasDestination && !slot.stopped && !slot.arrived;
        if (!wants || glm::distance(at, slot.progressFrom) > kStuckProgress) {
            slot.progressFrom = at;
            slot.sinceProgress = 0.0f;
            slot.stuckRuns = 0;
            continue;
        }
        // Waiting its turn for a path is not being stuck; asking again would only put it last in line.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID && ag->targetState != DT_CROWDAGENT_TARGET_FAILED)
            continue;
        // Standing at the end of its path: there (easing in), or as near as the mesh allows just now.
        const float near = std::max(slot.params.stoppingDistance, slot.params.radius);
        const bool atPathEnd = ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                               dtVdist2D(ag->npos, ag->corridor.getTarget()) <= near;
        if (atPathEnd && glm::distance(at, slot.destination) <= near + kStuckProgress) {
            slot.sinceProgress = 0.0f;
            continue;
        }
        slot.sinceProgress += dt;
        if (slot.sinceProgress < kStuckSeconds) continue;
        slot.sinceProgress = 0.0f;
        ++slot.stuckRuns;
        ++_repaths;
        // Held up on the way, rather than waiting where its path ends for the way on to open.
        if (slot.stuckRuns > 1 && !atPathEnd) Nudge(slot);
        // A fresh request drops the old corridor and plans from where it stands now.
        glm::vec3 onMesh(0.0f);
        const dtPolyRef ref = Snap(slot.destination, slot.filter, onMesh);
        if (ref != 0 && slot.crowdIndex >= 0 && _crowd->requestMoveTarget(slot.crowdIndex, ref, &onMesh.x))
            slot.beyond.clear();
    }
}

void NavCrowd::Nudge(Slot& slot) {
    const dtCrowdAgent* ag = _crowd->getAgent(slot.crowdIndex);
    const glm::vec3 at = ToVec(ag->npos);
    glm::vec3 ahead = slot.destination - at;
    if (ag->ncorners > 0) ahead = ToVec(ag->cornerVerts) - at;
    ahead.y = 0.0f;
    if (glm::dot(ahead, ahead) < 1e-6f) return;
    // To its right, then to its left on the next time it is stuck, so two facing each other part ways.
    glm::vec3 side = glm::normalize(glm::vec3(ahead.z, 0.0f, -ahead.x));
    if (slot.stuckRuns % 2 != 0) side = -side;
    const glm::vec3 to = at + side * kNudge;
    dtPolyRef from = ag->corridor.getFirstPoly();
    float moved[3] = {0.0f, 0.0f, 0.0f};
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(_query->moveAlongSurface(from, ag->npos, &to.x, _crowd->getFilter(slot.filter), moved,
                                                visited, &visitedCount, 16)) ||
        visitedCount == 0)
        return;
    // DetourCrowd has no teleport; the caller asks for the path again from the new spot.
    slot.position = ToVec(moved);
    _crowd->removeAgent(slot.crowdIndex);
    --_enabledCount;
    slot.crowdIndex = -1;
    Insert(slot);
}

void NavCrowd::UpdateArrivals() {
    for (Slot& slot : _slots) {
        if (!slot.used || slot.crowdIndex < 0 || !slot.hasDestination || slot.stopped) continue;
        const float stopAt = slot.params.stoppingDistance;
        if (!(stopAt > 0.0f)) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(slot.crowdIndex);
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // The end of a path that stops short (a shut door) is no arrival: the walker stays wanting to go
        // on, so the crowd keeps stepping it and it plans again, and walks on, once the way opens.
        if (dtVdist2D(ag->corridor.getTarget(), &slot.destination.x) > kCompletePathSlack) {
            if (slot.arrived) {
                slot.arrived = false;
                PushParams(slot);
            }
            continue;
        }

        // The crowd's look-ahead corners only tell the whole distance once the last one is the end, and
        // the end of a window is not the end of the route.
        const bool wholeRoute = slot.beyond.empty();
        bool known = false;
        float left = 0.0f;
        if (wholeRoute && ag->ncorners == 0) {
            known = true;
            left = dtVdist(ag->npos, ag->corridor.getTarget());
        } else if (wholeRoute && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
            known = true;
            left = dtVdist(ag->npos, &ag->cornerVerts[0]);
            for (int i = 1; i < ag->ncorners; ++i)
                left += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        }

        const bool arrived = slot.arrived ? known && left <= stopAt + kArrivalSlackRadii * slot.params.radius
                                          : known && left <= stopAt;
        if (arrived != slot.arrived) {
            slot.arrived = arrived;
            PushParams(slot);
        }
    }
}

}  // namespace lh
