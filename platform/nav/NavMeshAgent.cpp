// A navigation agent's side of the crowd: its settings, and the calls game code makes on it.
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"

namespace lh {

LH_DEFINE_COMPONENT(NavMeshAgent)

namespace {

// An agent this close to its destination has arrived: it is held there and its remaining distance reads
// 0. DetourCrowd eases agents in ever more slowly, so without this they would creep on for seconds.
constexpr float kArrivalTolerance = 0.05f;  // m

// Heights must be more than nothing.
constexpr float kLeastHeight = std::numeric_limits<float>::min();

// The field's value when it is a finite number of at least `least`, else the fallback.
float Checked(float value, float least, float fallback) {
    return std::isfinite(value) && value >= least ? value : fallback;
}

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Method("SetStopped", &NavMeshAgent::SetStopped)
        .Method("IsStopped", &NavMeshAgent::IsStopped)
        .Method("SetSpeed", &NavMeshAgent::SetSpeed)
        .Method("RemainingDistance", &NavMeshAgent::RemainingDistance)
        .Method("HasPath", &NavMeshAgent::HasPath)
        .Method("PathPending", &NavMeshAgent::PathPending)
        .Method("ResetPath", &NavMeshAgent::ResetPath)
        .Method("IsOnNavMesh", &NavMeshAgent::IsOnNavMesh);
}

NavigationService* NavMeshAgent::Navigation() const {
    // Asked several times a frame by its walker's game code: looked up only while not registered.
    return _nav != nullptr ? _nav : GetWorld().GetService<NavigationService>();
}

void NavMeshAgent::CheckFields() {
    auto check = [&](const char* name, float& field, float least, float fallback) {
        if (Checked(field, least, fallback) == field) return;
        LogError("NavMeshAgent on '" + GameObject().Path() + "': " + name + " " + std::to_string(field) +
                 " is out of range; using " + std::to_string(fallback));
        field = fallback;
    };
    check("speed", speed, 0.0f, kDefaultSpeed);
    check("acceleration", acceleration, 0.0f, kDefaultAcceleration);
    check("angularSpeed", angularSpeed, 0.0f, kDefaultAngularSpeed);
    check("stoppingDistance", stoppingDistance, 0.0f, 0.0f);
    check("radius", radius, 0.0f, kDefaultRadius);
    check("height", height, kLeastHeight, kDefaultHeight);
}

NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = Checked(radius, 0.0f, kDefaultRadius);
    p.height = Checked(height, kLeastHeight, kDefaultHeight);
    p.speed = Checked(speed, 0.0f, kDefaultSpeed);
    p.acceleration = Checked(acceleration, 0.0f, kDefaultAcceleration);
    p.stoppingDistance = std::max(Checked(stoppingDistance, 0.0f, 0.0f), kArrivalTolerance);
    p.areaMask = areaMask;
    return p;
}

void NavMeshAgent::OnEnable() {
    CheckFields();
    _stopped = false;
    if (NavigationService* nav = Navigation()) nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationService* nav = Navigation()) nav->Unregister(*this);
    _id.reset();
    _slot = -1;
}

bool NavMeshAgent::SetDestination(Vector3 point) {
    NavigationService* nav = Navigation();
    if (nav == nullptr || !_id) return false;
    return nav->_crowd->SetDestination(*_id, point);
}

void NavMeshAgent::SetStopped(bool stopped) {
    _stopped = stopped;
    NavigationService* nav = Navigation();
    if (nav == nullptr || !_id) return;
    if (stopped)
        nav->_crowd->Stop(*_id);
    else
        nav->_crowd->Resume(*_id);
}

Vector3 NavMeshAgent::Velocity() const {
    // Out of the crowd (seated, waiting) there is nothing to look up.
    if (!_id) return Vector3(0.0f);
    const NavigationService* nav = Navigation();
    if (nav == nullptr) return Vector3(0.0f);
    return nav->_crowd->Velocity(*_id);
}

float NavMeshAgent::RemainingDistance() const {
    if (!_id) return NavCrowd::kNoPath;
    const NavigationService* nav = Navigation();
    if (nav == nullptr) return NavCrowd::kNoPath;
    const float left = nav->_crowd->RemainingDistance(*_id);
    return left <= kArrivalTolerance ? 0.0f : left;
}

bool NavMeshAgent::HasPath() const {
    if (!_id) return false;
    const NavigationService* nav = Navigation();
    return nav != nullptr && nav->_crowd->HasPath(*_id);
}

bool NavMeshAgent::PathPending() const {
    if (!_id) return false;
    const NavigationService* nav = Navigation();
    return nav != nullptr && nav->_crowd->PathPending(*_id);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavigationService* nav = Navigation();
    if (nav == nullptr || !IsActiveAndEnabled() || nav->_crowd == nullptr) return false;
    // An agent that stood off the mesh gets onto it this way.
    if (!_id) return nav->Place(*this, position, false);
    if (!nav->_crowd->Warp(*_id, position)) return false;
    GameObject().SetPosition(nav->_crowd->Position(*_id));
    return true;
}

void NavMeshAgent::ResetPath() {
    NavigationService* nav = Navigation();
    if (nav != nullptr && _id) nav->_crowd->ResetPath(*_id);
}

Vector3 NavMeshAgent::Destination() const {
    const NavigationService* nav = Navigation();
    if (nav != nullptr && _id) {
        if (const std::optional<glm::vec3> d = nav->_crowd->Destination(*_id)) return *d;
    }
    return GameObject().Position();
}

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    speed = metresPerSecond;
    NavigationService* nav = Navigation();
    if (nav != nullptr && _id) nav->Sync(*this);
}

}  // namespace lh
