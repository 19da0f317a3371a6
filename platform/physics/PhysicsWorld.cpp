// Trigger pairs, falling bodies and physics queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

namespace {
// A body this close above a surface counts as lying on it.
constexpr float kRestTolerance = 0.02f;  // m
// Settling moves smaller than this are not made, so a resting body does not look as if it moved.
constexpr float kMinMove = 1e-5f;  // m
}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::PhysicsWorld(World& world) {
    Adopt(world);
}

PhysicsWorld::~PhysicsWorld() {
    // The world tears down without lifecycle calls: leave the colliders knowing they are not registered.
    for (Entry& e : _entries) {
        if (e.collider != nullptr) {
            e.collider->_physics = nullptr;
            e.collider->_slot = -1;
        }
    }
    for (Rigidbody* b : _bodies) b->_registered = false;
}

void PhysicsWorld::Adopt(World& world) {
    _world = &world;
    if (_adopted) return;
    _adopted = true;
    for (Component* c : world.ComponentsOfType(Collider::StaticType())) {
        auto* collider = static_cast<Collider*>(c);
        if (collider->IsAlive() && collider->IsActiveAndEnabled() && collider->_physics == nullptr)
            Add(*collider);
    }
    for (Component* c : world.ComponentsOfType(Rigidbody::StaticType())) {
        auto* body = static_cast<Rigidbody*>(c);
        if (body->IsAlive() && body->IsActiveAndEnabled() && !body->_registered) AddBody(*body);
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._physics != nullptr) return;
    if (!_adopted) Adopt(collider.GetWorld());
    if (collider._physics != nullptr) return;  // adopting took it in
    std::uint32_t slot = 0;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[slot];
    e = Entry{};
    e.collider = &collider;
    e.object = &collider.GameObject();
    collider._physics = this;
    collider._slot = static_cast<int>(slot);
    ++_liveCount;
    Refresh(slot);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._physics != this || collider._slot < 0) return;
    const auto slot = static_cast<std::uint32_t>(collider._slot);
    Entry& e = _entries[slot];
    if (e.pairCount > 0) DropPairs(slot);
    _grid.Remove(slot, e.cells);
    e = Entry{};
    _free.push_back(slot);
    collider._physics = nullptr;
    collider._slot = -1;
    --_liveCount;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._registered) return;
    if (!_adopted) Adopt(body.GetWorld());
    if (body._registered) return;
    body._registered = true;
    _bodies.push_back(&body);
    _bodiesChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body._registered) return;
    body._registered = false;
    body._resting = false;
    std::erase(_bodies, &body);
    _bodiesChanged = true;
}

void PhysicsWorld::DropPairs(std::uint32_t slot) {
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.a != slot && p.b != slot) return false;
        _pairKeys.erase(PairKey(p.a, p.b));
        --_entries[p.a == slot ? p.b : p.a].pairCount;
        return true;
    });
    _entries[slot].pairCount = 0;
}

bool PhysicsWorld::ChainMatches(const Entry& e) const {
    std::size_t i = 0;
    for (const SceneObject* o = e.object; o != nullptr; o = o->Parent(), ++i) {
        if (i == e.chain.size()) return false;
        const Link& l = e.chain[i];
        if (l.object != o || l.position != o->LocalPosition() || l.rotation != o->LocalRotation() ||
            l.scale != o->LocalScale())
            return false;
    }
    return i == e.chain.size();
}

void PhysicsWorld::ResolveBody(Entry& e) {
    const Rigidbody* body = e.collider->AttachedRigidbody();
    if (body != e.body) {
        e.body = body;
        e.dirty = true;
    }
}

void PhysicsWorld::Refresh(std::uint32_t slot) {
    Entry& e = _entries[slot];
    Collider& c = *e.collider;
    e.chain.clear();
    for (const SceneObject* o = e.object; o != nullptr; o = o->Parent())
        e.chain.push_back({o, o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
    e.isTrigger = c.isTrigger;
    e.center = c.center;
    e.dimensions = c.Dimensions();
    e.shape = c.WorldShape();
    const SpatialGrid::CellRange cells = _grid.RangeOf(e.shape.boundsMin, e.shape.boundsMax);
    if (!(cells == e.cells)) {
        _grid.Remove(slot, e.cells);
        _grid.Insert(slot, cells);
        e.cells = cells;
    }
    e.body = c.AttachedRigidbody();
    e.dirty = true;
}

void PhysicsWorld::SyncAll() {
    const bool bodies = _bodiesChanged;
    _bodiesChanged = false;
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
        Entry& e = _entries[slot];
        if (e.collider == nullptr) continue;
        const Collider& c = *e.collider;
        if (e.isTrigger != c.isTrigger || e.center != c.center || e.dimensions != c.Dimensions() ||
            !ChainMatches(e)) {
            Refresh(slot);
        } else if (bodies) {
            ResolveBody(e);
        }
    }
}

void PhysicsWorld::SimulateBodies(float dt) {
    if (dt <= 0.0f) return;
    bool anySimulated = false;
    for (Rigidbody* b : _bodies) anySimulated = anySimulated || (!b->isKinematic && b->IsActiveAndEnabled());
    if (!anySimulated) return;

    // The solid extent of each body, from its own colliders.
    struct Extent {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
        bool any = false;
    };
    std::vector<Extent> extents(_bodies.size());
    for (const Entry& e : _entries) {
        if (e.collider == nullptr || e.body == nullptr || e.isTrigger) continue;
        auto it = std::find(_bodies.begin(), _bodies.end(), e.body);
        if (it == _bodies.end()) continue;
        Extent& x = extents[static_cast<std::size_t>(it - _bodies.begin())];
        x.min = x.any ? glm::min(x.min, e.shape.boundsMin) : e.shape.boundsMin;
        x.max = x.any ? glm::max(x.max, e.shape.boundsMax) : e.shape.boundsMax;
        x.any = true;
    }

    for (std::size_t k = 0; k < _bodies.size(); ++k) {
        Rigidbody& body = *_bodies[k];
        if (body.isKinematic || !body.IsActiveAndEnabled()) {
            body._resting = false;
            continue;
        }
        SceneObject& o = body.GameObject();
        const Vector3 position = o.Position();
        const Extent& x = extents[k];
        if (body.useGravity) body.velocity.y -= Rigidbody::kGravity * dt;
        Vector3 move = body.velocity * dt;
        const float bottom = x.any ? x.min.y : position.y;
        Vector3 footMin = x.any ? x.min : position;
        Vector3 footMax = x.any ? x.max : position;
        footMin += Vector3(move.x, 0.0f, move.z);
        footMax += Vector3(move.x, 0.0f, move.z);

        // The highest surface under the body's footprint that is not above its bottom.
        float support = 0.0f;
        Candidates(_grid.RangeOf(footMin, footMax), _scratch);
        for (std::uint32_t s : _scratch) {
            const Entry& e = _entries[s];
            if (e.isTrigger || (e.body == &body)) continue;
            const CollisionShape& sh = e.shape;
            if (sh.boundsMax.x < footMin.x || sh.boundsMin.x > footMax.x || sh.boundsMax.z < footMin.z ||
                sh.boundsMin.z > footMax.z)
                continue;
            if (sh.boundsMax.y <= bottom + kRestTolerance) support = std::max(support, sh.boundsMax.y);
        }
        if (bottom + move.y <= support) {
            move.y = support - bottom;
            body.velocity = Vector3(0.0f);
            body._resting = true;
        } else {
            body._resting = false;
        }
        if (glm::dot(move, move) > kMinMove * kMinMove) o.SetPosition(position + move);
    }
}

void PhysicsWorld::Candidates(const SpatialGrid::CellRange& range, std::vector<std::uint32_t>& out) {
    out.clear();
    if (++_stamp == 0) {
        for (Entry& e : _entries) e.stamp = 0;
        _stamp = 1;
    }
    _grid.Query(range, [&](std::uint32_t s) {
        Entry& e = _entries[s];
        if (e.stamp == _stamp) return;
        e.stamp = _stamp;
        out.push_back(s);
    });
    std::sort(out.begin(), out.end());
}

bool PhysicsWorld::Eligible(const Entry& a, const Entry& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (a.object == b.object) return false;
    return a.body == nullptr || a.body != b.body;
}

void PhysicsWorld::FindPairs() {
    _events.clear();
    // Pairs already overlapping: kept as they were unless one side changed.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < _pairs.size(); ++k) {
        const Pair p = _pairs[k];
        Entry& a = _entries[p.a];
        Entry& b = _entries[p.b];
        if ((a.dirty || b.dirty) && !(Eligible(a, b) && a.shape.Overlaps(b.shape))) {
            _events.push_back({a.collider, b.collider, EventKind::Exit});
            _pairKeys.erase(PairKey(p.a, p.b));
            --a.pairCount;
            --b.pairCount;
            continue;
        }
        _events.push_back({a.collider, b.collider, EventKind::Stay});
        _pairs[kept++] = p;
    }
    _pairs.resize(kept);

    // New pairs can only involve something that changed.
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
        Entry& e = _entries[slot];
        if (e.collider == nullptr || !e.dirty) continue;
        Candidates(e.cells, candidates);
        for (std::uint32_t other : candidates) {
            if (other == slot) continue;
            Entry& o = _entries[other];
            // A changed partner earlier in slot order has already tested this pair.
            if (o.dirty && other < slot) continue;
            if (!Eligible(e, o) || !e.shape.Overlaps(o.shape)) continue;
            const std::uint64_t key = PairKey(slot, other);
            if (!_pairKeys.insert(key).second) continue;
            _pairs.push_back({std::min(slot, other), std::max(slot, other)});
            ++e.pairCount;
            ++o.pairCount;
            _events.push_back({_entries[std::min(slot, other)].collider,
                               _entries[std::max(slot, other)].collider, EventKind::Enter});
        }
    }
    for (Entry& e : _entries) e.dirty = false;
}

namespace {
void Send(SceneObject& to, Collider& other, int kind) {
    // By index: a handler may add components.
    for (std::size_t k = 0; k < to.Components().size(); ++k) {
        Component* c = to.Components()[k].get();
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        if (!other.IsAlive() || !other.IsActiveAndEnabled()) return;
        if (kind == 0)
            c->OnTriggerEnter(other);
        else if (kind == 1)
            c->OnTriggerStay(other);
        else
            c->OnTriggerExit(other);
    }
}
}  // namespace

void PhysicsWorld::Deliver(std::vector<Event>& events) {
    for (const Event& ev : events) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        // Something earlier in this pass may have switched one side off: it has left silently.
        if (a == nullptr || b == nullptr || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        const int kind = static_cast<int>(ev.kind);
        Send(a->GameObject(), *b, kind);
        if (a->IsActiveAndEnabled() && b->IsAlive()) Send(b->GameObject(), *a, kind);
    }
}

void PhysicsWorld::EarlyUpdate(World& world) {
    if (!_adopted) Adopt(world);
    _world = &world;
    SyncAll();
    SimulateBodies(world.GetTime().deltaTime);
    SyncAll();
    FindPairs();
    std::vector<Event> events;
    events.swap(_events);
    Deliver(events);
    events.clear();
    if (_events.empty()) _events.swap(events);  // keep the capacity for next frame
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   bool includeTriggers) {
    if (!_adopted && _world != nullptr) Adopt(*_world);
    SyncAll();
    std::vector<Collider*> out;
    const Vector3 r(std::abs(radius));
    Candidates(_grid.RangeOf(center - r, center + r), _scratch);
    const CollisionShape probe = CollisionShape::Sphere(center, radius);
    for (std::uint32_t s : _scratch) {
        const Entry& e = _entries[s];
        if (e.collider == nullptr || (e.isTrigger && !includeTriggers) || !e.collider->IsAlive()) continue;
        if (e.shape.Overlaps(probe)) out.push_back(e.collider);
    }
    return out;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, bool includeTriggers) {
    if (!_adopted && _world != nullptr) Adopt(*_world);
    const float len = std::sqrt(glm::dot(direction, direction));
    if (len <= 0.0f || !(maxDistance > 0.0f)) return false;
    SyncAll();
    const Vector3 dir = direction / len;
    // Few rays are cast per frame: every collider's bounds are checked, no grid walk.
    bool found = false;
    float best = maxDistance;
    for (const Entry& e : _entries) {
        if (e.collider == nullptr || (e.isTrigger && !includeTriggers) || !e.collider->IsAlive()) continue;
        float t = 0.0f;
        Vector3 n(0.0f);
        if (e.shape.Raycast(origin, dir, best, t, n) && (!found || t < best)) {
            found = true;
            best = t;
            hit.collider = e.collider;
            hit.distance = t;
            hit.normal = n;
            hit.point = origin + dir * t;
        }
    }
    return found;
}

}  // namespace lh
