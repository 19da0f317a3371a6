// Trigger pairs, falling bodies and physics queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace lh {

namespace {
// A body this close above a surface counts as lying on it.
constexpr float kRestTolerance = 0.02f;  // m
// Settling moves smaller than this are not made, so a resting body does not look as if it moved.
constexpr float kMinMove = 1e-5f;  // m

// Bitwise sameness: cheaper than comparing floats one by one, and a value a script rewrote to
// itself still counts as unchanged.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// The shape's own sizes as bit patterns, so a script's change to them is noticed.
void ReadDimensions(const Collider& c, ShapeKind kind, std::uint32_t (&d)[3]) {
    d[0] = d[1] = d[2] = 0;
    switch (kind) {
        case ShapeKind::Box: {
            const Vector3& size = static_cast<const BoxCollider&>(c).size;
            d[0] = Bits(size.x);
            d[1] = Bits(size.y);
            d[2] = Bits(size.z);
            break;
        }
        case ShapeKind::Sphere:
            d[0] = Bits(static_cast<const SphereCollider&>(c).radius);
            break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            d[0] = Bits(capsule.radius);
            d[1] = Bits(capsule.height);
            d[2] = static_cast<std::uint32_t>(capsule.direction);
            break;
        }
    }
}

bool SameDimensions(const Collider& c, ShapeKind kind, const std::uint32_t (&d)[3]) {
    std::uint32_t now[3];
    ReadDimensions(c, kind, now);
    return now[0] == d[0] && now[1] == d[1] && now[2] == d[2];
}
}  // namespace

bool PhysicsWorld::PairSet::Insert(std::uint64_t key) {
    if (2 * (_count + 1) > _keys.size()) Grow();
    const std::size_t mask = _keys.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (_keys[i] == key) return false;
        if (_keys[i] == kEmpty) {
            _keys[i] = key;
            ++_count;
            return true;
        }
    }
}

void PhysicsWorld::PairSet::Erase(std::uint64_t key) {
    if (_count == 0) return;
    const std::size_t mask = _keys.size() - 1;
    std::size_t hole = Home(key);
    while (_keys[hole] != key) {
        if (_keys[hole] == kEmpty) return;
        hole = (hole + 1) & mask;
    }
    // Pull back every later key of the run that may sit in the hole, so no lookup stops short of it.
    for (std::size_t next = (hole + 1) & mask; _keys[next] != kEmpty; next = (next + 1) & mask) {
        const std::size_t home = Home(_keys[next]);
        // The key at next stays when its home lies cyclically after the hole, up to next.
        const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (stays) continue;
        _keys[hole] = _keys[next];
        hole = next;
    }
    _keys[hole] = kEmpty;
    --_count;
}

std::size_t PhysicsWorld::PairSet::Home(std::uint64_t key) const {
    // Slot numbers are small and dense: mix every bit into the low ones the mask keeps.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (_keys.size() - 1);
}

void PhysicsWorld::PairSet::Grow() {
    // A cafe's first customers already make a few dozen pairs: start there rather than doubling up to it.
    constexpr std::size_t kFirstSize = 256;
    std::vector<std::uint64_t> old(std::max(kFirstSize, 2 * _keys.size()), kEmpty);
    old.swap(_keys);
    _count = 0;
    const std::size_t mask = _keys.size() - 1;
    for (std::uint64_t key : old) {
        if (key == kEmpty) continue;
        std::size_t i = Home(key);
        while (_keys[i] != kEmpty) i = (i + 1) & mask;
        _keys[i] = key;
        ++_count;
    }
}

PhysicsWorld::PhysicsWorld() {
    _bodyChecks.reserve(kBodyCheckRoom);
    _found.reserve(kBodyCheckRoom);
}

PhysicsWorld::PhysicsWorld(World& world) : PhysicsWorld() {
    Adopt(world);
}

PhysicsWorld::~PhysicsWorld() {
    // The world tears down without lifecycle calls: leave the colliders knowing they are not registered.
    for (Watch& w : _watch) {
        if (w.collider != nullptr) {
            w.collider->_physics = nullptr;
            w.collider->_slot = -1;
            w.collider->GameObject().SetColliderSlot(SceneObject::kNoColliderSlot);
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
        _watch.emplace_back();
        _near.emplace_back();
        _hearing.emplace_back();
        _flags.push_back(0);
        _visit.push_back(0);
        _nextOnObject.push_back(SceneObject::kNoColliderSlot);
        // Room for every slot to be freed, taken now: a crowd of colliders put to sleep in one frame
        // never grows the list mid-frame.
        if (_free.capacity() < _entries.size()) _free.reserve(_entries.capacity());
    }
    Watch& w = _watch[slot];
    const std::uint32_t generation = w.generation;
    w = Watch{};
    w.generation = generation;
    w.collider = &collider;
    w.object = &collider.GameObject();
    w.kind = collider.Kind();
    _near[slot] = Near{};
    _near[slot].object = w.object;
    _flags[slot] = 0;
    _entries[slot] = Entry{};
    collider._physics = this;
    collider._slot = static_cast<int>(slot);
    LinkOnObject(slot, collider.GameObject());
    ++_liveCount;
    Refresh(slot, true);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._physics != this || collider._slot < 0) return;
    const auto slot = static_cast<std::uint32_t>(collider._slot);
    Entry& e = _entries[slot];
    if (e.pairCount > 0) DropPairs(slot);
    _grid.Remove(slot, e.cells);
    e = Entry{};
    _near[slot] = Near{};
    _flags[slot] = 0;
    UnlinkOnObject(slot, collider.GameObject());
    Watch& w = _watch[slot];
    const std::uint32_t generation = w.generation + 1;
    w = Watch{};
    w.generation = generation;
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
    NoteBodyChange(body.GameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body._registered) return;
    body._registered = false;
    body._resting = false;
    std::erase(_bodies, &body);
    _bodiesChanged = true;
    NoteBodyChange(body.GameObject());
}

void PhysicsWorld::DropPairs(std::uint32_t slot) {
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.a != slot && p.b != slot) return false;
        _pairKeys.Erase(PairKey(p.a, p.b));
        --_entries[p.a == slot ? p.b : p.a].pairCount;
        return true;
    });
    _entries[slot].pairCount = 0;
}

void PhysicsWorld::MarkDirty(std::uint32_t slot) {
    if (IsDirty(slot)) return;
    _flags[slot] |= kDirty;
    _dirty.push_back(slot);
}

void PhysicsWorld::Refresh(std::uint32_t slot, bool lookForBody) {
    Watch& w = _watch[slot];
    Near& n = _near[slot];
    Entry& e = _entries[slot];
    Collider& c = *w.collider;
    const SceneObject* o = w.object;
    w.transformStamp = o->TransformStamp();
    w.isTrigger = c.isTrigger;
    w.center = c.center;
    ReadDimensions(c, w.kind, w.dimensions);
    e.shape = c.WorldShape();
    n.boundsMin = e.shape.boundsMin;
    n.boundsMax = e.shape.boundsMax;
    _hearing[slot] = {o->TagBit(), o->HearsTags()};
    _flags[slot] = static_cast<std::uint8_t>((_flags[slot] & ~kTrigger) | (w.isTrigger ? kTrigger : 0));
    const SpatialGrid::CellRange cells = _grid.RangeOf(e.shape.boundsMin, e.shape.boundsMax);
    if (!(cells == e.cells)) {
        _grid.Remove(slot, e.cells);
        _grid.Insert(slot, cells);
        e.cells = cells;
    }
    if (lookForBody) n.body = c.AttachedRigidbody();
    MarkDirty(slot);
}

template <class F>
void PhysicsWorld::ForEachSlotOn(const SceneObject& object, F&& visit) const {
    for (std::uint32_t slot = object.ColliderSlot(); slot != SceneObject::kNoColliderSlot;
         slot = _nextOnObject[slot])
        visit(slot);
}

void PhysicsWorld::LinkOnObject(std::uint32_t slot, SceneObject& object) {
    // In slot order, so an object's colliders are visited in the order the world keeps them.
    std::uint32_t before = SceneObject::kNoColliderSlot;
    std::uint32_t after = object.ColliderSlot();
    while (after != SceneObject::kNoColliderSlot && after < slot) {
        before = after;
        after = _nextOnObject[after];
    }
    _nextOnObject[slot] = after;
    if (before == SceneObject::kNoColliderSlot)
        object.SetColliderSlot(slot);
    else
        _nextOnObject[before] = slot;
}

void PhysicsWorld::UnlinkOnObject(std::uint32_t slot, SceneObject& object) {
    if (object.ColliderSlot() == slot) {
        object.SetColliderSlot(_nextOnObject[slot]);
    } else {
        for (std::uint32_t s = object.ColliderSlot(); s != SceneObject::kNoColliderSlot;
             s = _nextOnObject[s]) {
            if (_nextOnObject[s] == slot) {
                _nextOnObject[s] = _nextOnObject[slot];
                break;
            }
        }
    }
    _nextOnObject[slot] = SceneObject::kNoColliderSlot;
}

void PhysicsWorld::NoteBodyChange(const SceneObject& top) {
    // A collider's body is the nearest on its object or above: only those at or under the body's object
    // can have a different one now.
    ForEachSlotOn(top, [this](std::uint32_t slot) {
        _bodyChecks.push_back({slot, _watch[slot].generation});
    });
    for (const SceneObject* child : top.Children()) NoteBodyChange(*child);
}

void PhysicsWorld::PollAll(bool lookForBodies) {
    const auto count = static_cast<std::uint32_t>(_watch.size());
    // Colliders and objects are scattered on the heap: ask for them a few slots ahead, so the checks
    // overlap their memory waits instead of queueing on them.
    constexpr std::uint32_t kAhead = 8;
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        if (slot + kAhead < count) {
            const Watch& next = _watch[slot + kAhead];
            if (next.collider != nullptr) {
                // What is compared runs from the end of Component to the end of the shape's own fields,
                // which may cross into the next cache line.
                const char* fields = reinterpret_cast<const char*>(next.collider) + sizeof(Component);
                __builtin_prefetch(fields);
                __builtin_prefetch(fields + (sizeof(BoxCollider) - sizeof(Component) - 1));
                __builtin_prefetch(next.object);  // its transform stamp is in its first cache line
            }
        }
        const Watch& w = _watch[slot];
        if (w.collider == nullptr) continue;
        const Collider& c = *w.collider;
        const bool same = w.object->TransformStamp() == w.transformStamp && w.isTrigger == c.isTrigger &&
                          Same(w.center, c.center.Get()) && SameDimensions(c, w.kind, w.dimensions);
        if (!same) Refresh(slot, lookForBodies);
    }
}

void PhysicsWorld::SyncAll() {
    // A collider's body changes with the chain above it only when something was re-parented (or a body
    // came or went, noted below): a collider that merely moved keeps the one it had.
    bool lookForBodies = false;
    if (_world != nullptr && _world->HierarchyChanges() != _hierarchySeen) {
        _hierarchySeen = _world->HierarchyChanges();
        lookForBodies = true;
    }
    // A tag or a listener changed on an object with colliders: whose pairs may have to start or end.
    if (_world != nullptr && _world->TriggerHearingChanges() != _hearingSeen) {
        _hearingSeen = _world->TriggerHearingChanges();
        for (std::uint32_t slot = 0; slot < _watch.size(); ++slot) {
            if (_watch[slot].collider == nullptr) continue;
            Hearing& h = _hearing[slot];
            const SceneObject& o = *_watch[slot].object;
            if (h.tagBit == o.TagBit() && h.hears == o.HearsTags()) continue;
            h = {o.TagBit(), o.HearsTags()};
            MarkDirty(slot);
        }
    }
    // The colliders' own fields need a look only after one of them was written (anywhere); otherwise
    // only the colliders whose objects moved (the world lists those) can have changed.
    const std::uint64_t fieldWrites = ColliderField<bool>::Writes();
    const bool readFields = fieldWrites != _fieldWritesSeen || _world == nullptr;
    _fieldWritesSeen = fieldWrites;
    if (readFields) {
        PollAll(lookForBodies);
    } else {
        for (const SceneObject* o : _world->MovedObjects()) {
            ForEachSlotOn(*o, [&](std::uint32_t slot) {
                if (o->TransformStamp() != _watch[slot].transformStamp) Refresh(slot, lookForBodies);
            });
        }
    }
    if (_world != nullptr) _world->ForgetMoved();
    // A body came or went since the last look: its colliders may now belong to another, or none.
    for (const BodyCheck& check : _bodyChecks) {
        if (!Registered(check.slot, check.generation)) continue;
        Near& n = _near[check.slot];
        const Rigidbody* body = _watch[check.slot].collider->AttachedRigidbody();
        if (body != n.body) {
            n.body = body;
            MarkDirty(check.slot);
        }
    }
    _bodyChecks.clear();
}

void PhysicsWorld::SimulateBodies(float dt) {
    if (dt <= 0.0f) return;
    const std::uint64_t kinematicWrites = decltype(Rigidbody::isKinematic)::Writes();
    if (_bodiesChanged || kinematicWrites != _kinematicWritesSeen) {
        _bodiesChanged = false;
        _kinematicWritesSeen = kinematicWrites;
        _anySimulated = std::any_of(_bodies.begin(), _bodies.end(), [](const Rigidbody* b) {
            return !b->isKinematic && b->IsActiveAndEnabled();
        });
    }
    if (!_anySimulated) return;

    std::vector<Extent>& extents = _extents;
    extents.assign(_bodies.size(), Extent{});
    for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
        const Entry& e = _entries[slot];
        const Near& n = _near[slot];
        if (_watch[slot].collider == nullptr || n.body == nullptr || IsTrigger(slot)) continue;
        auto it = std::find(_bodies.begin(), _bodies.end(), n.body);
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
            if (IsTrigger(s) || _near[s].body == &body) continue;
            const CollisionShape& sh = _entries[s].shape;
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
        if (glm::dot(move, move) <= kMinMove * kMinMove) continue;
        o.SetPosition(position + move);
        // Its colliders follow at once, so the trigger pass sees where it is now.
        for (std::uint32_t slot = 0; slot < _entries.size(); ++slot) {
            if (_watch[slot].collider != nullptr && _near[slot].body == &body) Refresh(slot, false);
        }
    }
}

template <class F>
void PhysicsWorld::ForEachCandidate(const SpatialGrid::CellRange& range, bool triggersOnly, F&& visit) {
    if (++_stamp == 0) {
        std::fill(_visit.begin(), _visit.end(), 0);
        _stamp = 1;
    }
    _grid.Query(range, [&](std::uint32_t s) {
        if (_visit[s] == _stamp) return;
        _visit[s] = _stamp;
        if (!triggersOnly || IsTrigger(s)) visit(s);
    });
}

void PhysicsWorld::Candidates(const SpatialGrid::CellRange& range, std::vector<std::uint32_t>& out,
                              bool triggersOnly) {
    out.clear();
    ForEachCandidate(range, triggersOnly, [&out](std::uint32_t s) { out.push_back(s); });
}

bool PhysicsWorld::Eligible(std::uint32_t a, std::uint32_t b) const {
    if (((_flags[a] | _flags[b]) & kTrigger) == 0) return false;
    const Hearing& ha = _hearing[a];
    const Hearing& hb = _hearing[b];
    if (((ha.hears & hb.tagBit) | (hb.hears & ha.tagBit)) == 0) return false;
    const Near& na = _near[a];
    const Near& nb = _near[b];
    if (na.object == nb.object) return false;
    return na.body == nullptr || na.body != nb.body;
}

bool PhysicsWorld::Touching(std::uint32_t a, std::uint32_t b) const {
    // The bounds first, from the packed records: most neighbours are ruled out without the shapes.
    const Near& na = _near[a];
    const Near& nb = _near[b];
    if (na.boundsMin.x > nb.boundsMax.x || na.boundsMax.x < nb.boundsMin.x ||
        na.boundsMin.z > nb.boundsMax.z || na.boundsMax.z < nb.boundsMin.z ||
        na.boundsMin.y > nb.boundsMax.y || na.boundsMax.y < nb.boundsMin.y)
        return false;
    return _entries[a].shape.Overlaps(_entries[b].shape);
}

std::uint8_t PhysicsWorld::Hears(std::uint32_t a, std::uint32_t b) const {
    return static_cast<std::uint8_t>((_watch[a].object->TriggerStayListeners() > 0 ? kHearA : 0) |
                                     (_watch[b].object->TriggerStayListeners() > 0 ? kHearB : 0));
}

void PhysicsWorld::FindPairs() {
    _events.clear();
    // Who listens for stays is looked up again only after someone started or stopped listening.
    const std::uint64_t listenerChanges = _world->StayListenerChanges();
    if (listenerChanges != _listenersSeen) {
        _listenersSeen = listenerChanges;
        for (Pair& p : _pairs) p.hears = Hears(p.a, p.b);
    }
    // Pairs already overlapping: kept as they were unless one side changed.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < _pairs.size(); ++k) {
        const Pair p = _pairs[k];
        if (((_flags[p.a] | _flags[p.b]) & kDirty) != 0 && !(Eligible(p.a, p.b) && Touching(p.a, p.b))) {
            _events.push_back(MakeEvent(p.a, p.b, EventKind::Exit));
            _pairKeys.Erase(PairKey(p.a, p.b));
            --_entries[p.a].pairCount;
            --_entries[p.b].pairCount;
            continue;
        }
        // Most objects have no use for a stay (a customer by a station, a wall by the door): it is told
        // only where some component listens for it.
        if (p.hears != 0) _events.push_back(MakeEvent(p.a, p.b, EventKind::Stay, p.hears));
        _pairs[kept++] = p;
    }
    _pairs.resize(kept);

    // New pairs can only involve something that changed, taken in slot order: sorted when few changed,
    // read off the flags in one sweep when a crowd did.
    if (_dirty.size() * 16 < _flags.size()) {
        std::sort(_dirty.begin(), _dirty.end());
        _dirty.erase(std::unique(_dirty.begin(), _dirty.end()), _dirty.end());
    } else {
        _dirty.clear();
        for (std::uint32_t slot = 0; slot < _flags.size(); ++slot)
            if (IsDirty(slot)) _dirty.push_back(slot);
    }
    for (std::uint32_t slot : _dirty) {
        if (_watch[slot].collider == nullptr || !IsDirty(slot)) continue;
        _found.clear();
        // A solid collider only pairs with triggers.
        ForEachCandidate(_entries[slot].cells, !IsTrigger(slot), [&](std::uint32_t other) {
            if (other == slot) return;
            // A changed partner earlier in slot order has already tested this pair.
            if (IsDirty(other) && other < slot) return;
            if (!Eligible(slot, other) || !Touching(slot, other)) return;
            if (_pairKeys.Insert(PairKey(slot, other))) _found.push_back(other);
        });
        // New pairs join (and enter) in slot order, whatever order the grid met them in.
        std::sort(_found.begin(), _found.end());
        for (std::uint32_t other : _found) {
            const std::uint32_t lo = std::min(slot, other);
            const std::uint32_t hi = std::max(slot, other);
            _pairs.push_back({lo, hi, Hears(lo, hi)});
            ++_entries[slot].pairCount;
            ++_entries[other].pairCount;
            _events.push_back(MakeEvent(lo, hi, EventKind::Enter));
        }
    }
    for (std::uint32_t slot : _dirty) _flags[slot] &= static_cast<std::uint8_t>(~kDirty);
    _dirty.clear();
}

bool PhysicsWorld::Registered(std::uint32_t slot, std::uint32_t generation) const {
    const Watch& w = _watch[slot];
    return w.generation == generation && w.collider != nullptr;
}

bool PhysicsWorld::Send(const Event& ev, bool toA) {
    Collider& self = *_watch[toA ? ev.a : ev.b].collider;
    Collider& other = *_watch[toA ? ev.b : ev.a].collider;
    SceneObject& to = self.GameObject();
    if (ev.kind == EventKind::Stay && to.TriggerStayListeners() == 0) return true;
    // By index: a handler may add components.
    for (std::size_t k = 0; k < to.Components().size(); ++k) {
        Component* c = to.Components()[k].get();
        if (!c->IsActiveAndEnabled() || !c->IsAlive()) continue;
        if (ev.kind == EventKind::Stay && !c->HearsTriggerStay()) continue;
        if (ev.kind == EventKind::Enter)
            c->OnTriggerEnter(other);
        else if (ev.kind == EventKind::Stay)
            c->OnTriggerStay(other);
        else
            c->OnTriggerExit(other);
        // The handler may have switched either side off or destroyed it: then it has left silently.
        if (!Registered(ev.a, ev.generationA) || !Registered(ev.b, ev.generationB) || !other.IsAlive() ||
            !self.IsAlive())
            return false;
    }
    return true;
}

void PhysicsWorld::Deliver(const std::vector<Event>& events) {
    for (const Event& ev : events) {
        // Something earlier in this pass may have switched one side off or destroyed it.
        if (!Registered(ev.a, ev.generationA) || !Registered(ev.b, ev.generationB)) continue;
        if (!_watch[ev.a].collider->IsAlive() || !_watch[ev.b].collider->IsAlive()) continue;
        // After a handler added or removed a listener in this pass, each side looks for itself.
        const auto told = [&](std::uint8_t side) {
            return (ev.hears & side) != 0 || _world->StayListenerChanges() != _listenersSeen;
        };
        if (told(kHearA) && !Send(ev, true)) continue;
        if (told(kHearB)) Send(ev, false);
    }
}

void PhysicsWorld::EarlyUpdate(World& world) {
    if (!_adopted) Adopt(world);
    _world = &world;
    // A paused game (time scale 0) holds physics still: nothing falls and no trigger hears anything
    // until time runs again, when whatever changed meanwhile is reported at once.
    const float dt = world.GetTime().deltaTime;
    if (dt <= 0.0f) return;
    SyncAll();
    SimulateBodies(dt);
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
    std::sort(_scratch.begin(), _scratch.end());  // slot order: the same answer however the grid lies
    const CollisionShape probe = CollisionShape::Sphere(center, radius);
    for (std::uint32_t s : _scratch) {
        const Watch& w = _watch[s];
        if (w.collider == nullptr || (w.isTrigger && !includeTriggers) || !w.collider->IsAlive()) continue;
        if (_entries[s].shape.Overlaps(probe)) out.push_back(w.collider);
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
    for (std::uint32_t slot = 0; slot < _watch.size(); ++slot) {
        const Watch& w = _watch[slot];
        if (w.collider == nullptr || (w.isTrigger && !includeTriggers) || !w.collider->IsAlive()) continue;
        float t = 0.0f;
        Vector3 n(0.0f);
        if (_entries[slot].shape.Raycast(origin, dir, best, t, n) && (!found || t < best)) {
            found = true;
            best = t;
            hit.collider = w.collider;
            hit.distance = t;
            hit.normal = n;
            hit.point = origin + dir * t;
        }
    }
    return found;
}

}  // namespace lh
