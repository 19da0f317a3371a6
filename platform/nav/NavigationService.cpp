// Building the world's navigation mesh from its markers, and stepping the crowd of agents on it.
#include "platform/nav/NavigationService.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"

namespace lh {

namespace {

// Slower than this an agent keeps the way it faces: standing agents jostled by a neighbour don't spin.
constexpr float kTurnSpeed = 0.1f;  // m/s

}  // namespace

NavigationService::NavigationService(const NavigationSettings& settings) : _settings(settings) {}

NavigationService::~NavigationService() {
    for (NavMeshAgent* agent : _agents) {
        agent->_nav = nullptr;
        agent->_id.reset();
        agent->_slot = -1;
    }
}

void NavigationService::OnSceneLoaded(World& world, int /*sceneId*/) {
    Rebuild(world);
}

bool NavigationService::Rebuild(World& world) {
    // Where each walking agent was heading, to send it on once it is back on the new mesh.
    std::unordered_map<const NavMeshAgent*, Vector3> heading;
    for (NavMeshAgent* agent : _agents) {
        if (_crowd && agent->_id) {
            if (const std::optional<glm::vec3> d = _crowd->Destination(*agent->_id)) heading[agent] = *d;
        }
        agent->_id.reset();
        agent->_slot = -1;
    }
    _agents.clear();
    _crowd.reset();
    _mesh.reset();
    ++_meshVersion;

    Log& log = world.GetLog();
    NavMeshBuilder builder(_settings.mesh);
    bool anyFloor = false;
    for (Component* c : world.ComponentsOfType(TypeOf<NavSurface>())) {
        if (!c->IsActiveAndEnabled()) continue;
        auto& surface = static_cast<NavSurface&>(*c);
        if (surface.Carves()) {
            // Cut out below, once the mesh is there; ones that enabled before this service are taken in.
            const bool known = std::any_of(_carvings.begin(), _carvings.end(),
                                           [&](const Carving& k) { return k.surface == &surface; });
            if (!known) _carvings.push_back({&surface, std::nullopt});
            continue;
        }
        std::string error;
        if (!surface.AddTo(builder, error)) {
            log.Error(error + "; left out of the navigation mesh");
            continue;
        }
        anyFloor = anyFloor || surface.walkable;
    }
    if (anyFloor) {
        NavMeshBuildResult built = builder.Build();
        if (built.Ok()) {
            _mesh = std::move(built.mesh);
            _crowd = std::make_unique<NavCrowd>(*_mesh, _settings.maxAgents, _settings.maxAgentRadius,
                                                _settings.avoidance);
        } else {
            log.Error("Navigation mesh could not be built: " + built.error);
        }
    }

    for (Carving& carving : _carvings) {
        carving.id.reset();
        if (_mesh) Carve(carving, log);
    }
    // Agents that enabled before this service existed are picked up here too.
    for (Component* c : world.ComponentsOfType(TypeOf<NavMeshAgent>())) {
        if (c->IsActiveAndEnabled()) Register(static_cast<NavMeshAgent&>(*c));
    }
    for (NavMeshAgent* agent : _agents) {
        if (!agent->_id) continue;
        auto it = heading.find(agent);
        if (it != heading.end()) _crowd->SetDestination(*agent->_id, it->second);
    }
    return _mesh != nullptr;
}

void NavigationService::Register(NavMeshAgent& agent) {
    if (agent._slot >= 0) return;
    agent._nav = this;
    agent._slot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    if (_crowd) Place(agent, agent.GameObject().Position(), true);
}

void NavigationService::Unregister(NavMeshAgent& agent) {
    if (agent._slot < 0) return;
    Remove(agent);
    _agents.erase(_agents.begin() + agent._slot);
    for (std::size_t k = static_cast<std::size_t>(agent._slot); k < _agents.size(); ++k)
        _agents[k]->_slot = static_cast<int>(k);
    agent._slot = -1;
    agent._nav = nullptr;
}

bool NavigationService::Place(NavMeshAgent& agent, Vector3 position, bool report) {
    if (!_crowd) return false;
    const NavAgentParams params = agent.Params();
    const std::optional<NavAgentId> id = _crowd->AddAgent(position, params);
    if (!id) {
        if (report) ReportOffMesh(agent, position);
        return false;
    }
    agent._id = id;
    agent._sent = params;
    if (agent._stopped) _crowd->Stop(*id);
    agent.GameObject().SetPosition(_crowd->Position(*id));
    return true;
}

void NavigationService::Remove(NavMeshAgent& agent) {
    if (_crowd && agent._id) _crowd->RemoveAgent(*agent._id);
    agent._id.reset();
}

void NavigationService::ReportOffMesh(const NavMeshAgent& agent, Vector3 position) const {
    const NavAgentParams params = agent.Params();
    std::string why;
    if (params.radius > _settings.maxAgentRadius) {
        why = fmt::format("its radius {:.2f} m is over the crowd's limit of {:.2f} m", params.radius,
                          _settings.maxAgentRadius);
    } else if (_crowd->AgentCount() >= _settings.maxAgents) {
        why = fmt::format("the crowd is full ({} agents)", _settings.maxAgents);
    } else {
        why = fmt::format(
            "no navigation mesh within {} m across and {} m up or down of ({:.2f}, {:.2f}, {:.2f})",
            NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, position.x, position.y, position.z);
        if (params.areaMask != NavMesh::kAllAreas)
            why += fmt::format(" on the areas of its mask {:#x}", params.areaMask);
    }
    agent.LogError("NavMeshAgent on '" + agent.GameObject().Path() + "' stands off the mesh: " + why);
}

void NavigationService::Sync(NavMeshAgent& agent) {
    const NavAgentParams p = agent.Params();
    NavAgentParams& sent = agent._sent;
    if (p.radius != sent.radius || p.height != sent.height || p.acceleration != sent.acceleration ||
        p.areaMask != sent.areaMask) {
        Replace(agent);
        return;
    }
    if (p.speed != sent.speed && _crowd->SetSpeed(*agent._id, p.speed)) sent.speed = p.speed;
    if (p.stoppingDistance != sent.stoppingDistance &&
        _crowd->SetStoppingDistance(*agent._id, p.stoppingDistance))
        sent.stoppingDistance = p.stoppingDistance;
}

void NavigationService::Replace(NavMeshAgent& agent) {
    const std::optional<glm::vec3> destination = _crowd->Destination(*agent._id);
    const Vector3 at = _crowd->Position(*agent._id);
    Remove(agent);
    if (Place(agent, at, true) && destination) _crowd->SetDestination(*agent._id, *destination);
}

void NavigationService::AddCarving(NavSurface& surface) {
    for (const Carving& c : _carvings) {
        if (c.surface == &surface) return;
    }
    _carvings.push_back({&surface, std::nullopt});
    if (_mesh) Carve(_carvings.back(), surface.GetWorld().GetLog());
}

void NavigationService::RemoveCarving(NavSurface& surface) {
    const auto it = std::find_if(_carvings.begin(), _carvings.end(),
                                 [&](const Carving& c) { return c.surface == &surface; });
    if (it == _carvings.end()) return;
    if (_mesh && it->id) _mesh->RemoveObstacle(*it->id);
    _carvings.erase(it);
}

void NavigationService::Carve(Carving& carving, Log& log) {
    NavObstacle box;
    std::string error;
    if (!carving.surface->ObstacleBox(box, error)) {
        log.Error(error + "; not cut out of the navigation mesh");
        return;
    }
    carving.id = _mesh->AddObstacle(box);
    if (!carving.id) {
        log.Error(
            "NavSurface on '" + carving.surface->GameObject().Path() +
            "' could not be cut out of the navigation mesh: it holds its most run-time obstacles already");
    }
}

// Puts the agent's object at position, turned about the vertical toward the way it walks by at most maxTurn
// radians, in one move (so that what hangs under a walker is stamped once a frame). The yaw it was last
// given is kept, so a walker already facing its way (most frames) costs one atan2 and no turn; a turn given
// by anyone else since is read back from the object.
void NavigationService::MoveAndTurn(NavMeshAgent& agent, Vector3 position, Vector3 velocity, float maxTurn) {
    SceneObject& object = agent.GameObject();
    const bool ours = agent._turned && object.LocalRotation() == agent._turnedTo;
    // The crowd's velocities change only when it steps: in between there is nothing new to face.
    if (ours && agent._facesItsWay && velocity == agent._turnedFor) return object.SetPosition(position);
    const float wanted = std::atan2(velocity.x, velocity.z);
    agent._turnedFor = velocity;
    agent._facesItsWay = ours && wanted == agent._yaw;
    if (agent._facesItsWay) return object.SetPosition(position);
    float current = agent._yaw;
    if (!ours) {
        const Vector3 forward = object.Forward();
        current = std::atan2(forward.x, forward.z);
    }
    const float turn = std::remainder(wanted - current, 2.0f * std::numbers::pi_v<float>);
    // Within this frame's turn it faces exactly its way, so the next frames find nothing to do.
    const float yaw = std::abs(turn) > maxTurn ? current + std::copysign(maxTurn, turn) : wanted;
    // Forward is +Z; a turn of yaw about +Y takes it to (sin yaw, 0, cos yaw).
    object.SetPositionAndRotation(position, glm::angleAxis(yaw, Vector3(0.0f, 1.0f, 0.0f)));
    agent._yaw = yaw;
    agent._turnedTo = object.LocalRotation();
    agent._turned = true;
    agent._facesItsWay = yaw == wanted;
}

void NavigationService::LateUpdate(World& world) {
    if (_mesh && _mesh->ObstaclesPending()) {
        _mesh->UpdateObstacles();
        ++_meshVersion;
    }
    if (!_crowd) return;
    for (NavMeshAgent* agent : _agents) {
        if (agent->_id) Sync(*agent);
    }
    const float dt = world.GetTime().deltaTime;
    _crowd->Update(dt);
    for (NavMeshAgent* agent : _agents) {
        if (!agent->_id) continue;
        const Vector3 position = _crowd->Position(*agent->_id);
        const Vector3 v = dt > 0.0f ? _crowd->Velocity(*agent->_id) : Vector3(0.0f);
        if (v.x * v.x + v.z * v.z > kTurnSpeed * kTurnSpeed)
            MoveAndTurn(*agent, position, v, glm::radians(std::max(agent->angularSpeed, 0.0f)) * dt);
        else
            agent->GameObject().SetPosition(position);
    }
}

bool NavigationService::SamplePosition(Vector3 point, float maxDistance, int areaMask, Vector3& out) const {
    return _mesh != nullptr && _mesh->SamplePosition(point, maxDistance, areaMask, out);
}

bool NavigationService::MoveAlongSurface(Vector3 from, Vector3 to, Vector3& out) const {
    if (_mesh == nullptr) {
        out = to;
        return true;
    }
    return _mesh->MoveAlongSurface(from, to, out);
}

bool NavigationService::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (_mesh == nullptr) return false;
    NavPath path = _mesh->FindPath(from, to);
    corners = std::move(path.corners);
    return path.status == NavPathStatus::Complete;
}

}  // namespace lh
