// The physics service: trigger overlaps, falling bodies and the queries the game asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SpatialGrid.h"

namespace lh {

class Collider;
class Rigidbody;
class SceneObject;
class World;

// Finds who is inside which trigger, once per frame before components update, and lets simulated
// bodies fall. A pair of colliders is watched when at least one of them is a trigger, they sit on
// different objects, they do not share a Rigidbody, and a component of one of the objects hears triggers
// from the other's tag (TypeBuilder::HearsTriggersFrom: two customers walking past each other have
// nothing to tell each other, so they are not watched at all). Its first frame of overlap sends
// OnTriggerEnter, each following frame OnTriggerStay, and the frame they part OnTriggerExit, to every
// live component of both objects (each hears about the other's collider); the stay goes only to the
// components that hear stays (Component::HearsTriggerStay), the rest would not do anything with it. A
// collider that is disabled, deactivated or destroyed leaves silently: its pairs are dropped without exit,
// and if it comes back still overlapping it enters afresh. While the game is paused (no game time passes in a
// frame) the pass is skipped, as physics stands still then.
//
// Colliders that did not move cost a look at their object's transform stamp per frame (which a move of
// any parent changes too), and at their own fields only in a frame after one of them was written
// (ColliderField); only moved ones are looked up in the grid and tested again, so a cafe full of
// furniture with a few people walking about stays cheap. Everything the pass keeps (pairs, their keys,
// events) holds on to its storage, so once the busiest moment so far has been seen a frame does not touch
// the heap.
class PhysicsWorld : public Service {
  public:
    // A service that picks up colliders when they enable and, at its first frame, those already live.
    PhysicsWorld();
    // The same, taking in the world's live colliders and bodies at once (so queries work before the
    // first frame).
    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Leaves the colliders it knew unregistered (the world is tearing down).
    ~PhysicsWorld() override;

    // Moves simulated bodies, then finds trigger overlaps and sends their events.
    void EarlyUpdate(World& world) override;
    // Before other services, so everything that runs this frame sees this frame's overlaps.
    int Order() const override { return -100; }

    // Every collider whose volume meets the sphere, in a stable order; triggers only when asked.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, bool includeTriggers = false);
    // The nearest solid collider (or trigger, when asked) the ray from origin along direction meets
    // within maxDistance metres; false when none. The direction need not be unit length.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 bool includeTriggers = false);

    // Colliders registered now (live ones).
    int ColliderCount() const { return _liveCount; }
    // Overlapping trigger pairs as of the last pass.
    int PairCount() const { return static_cast<int>(_pairs.size()); }

  private:
    friend class Collider;
    friend class Rigidbody;

    // What the per-frame check reads for each collider, packed together so that checking thousands of
    // colliders that did not move stays in the cache.
    struct Watch {
        Collider* collider = nullptr;  // null while the slot is free
        const SceneObject* object = nullptr;
        std::uint64_t transformStamp = 0;  // the object's, as last seen
        Vector3 center{0.0f};
        std::uint32_t dimensions[3] = {0, 0, 0};  // the shape's own sizes, bit for bit
        std::uint32_t generation = 0;  // counts the slot's reuses, so events for a gone collider are dropped
        ShapeKind kind = ShapeKind::Box;
        bool isTrigger = false;  // as last seen
    };
    // What the pair tests read for each slot: where its volume lies and what decides whether two slots
    // are watched at all. Packed apart from the rest (and the flags and visit marks the searches read
    // for every slot they meet apart again, a byte and a word a slot), so that sifting through a
    // crowd's neighbours for the few that touch stays in the cache.
    struct Near {
        Vector3 boundsMin{0.0f};  // the shape's axis-aligned bounds
        Vector3 boundsMax{0.0f};
        const SceneObject* object = nullptr;
        const Rigidbody* body = nullptr;
    };
    // Who the slot's object is heard as and hears (SceneObject::TagBit, HearsTags), as last read. Kept
    // apart again, in an array as dense as the flags: in a crowd most neighbours are ruled out by it
    // alone (no one on either side listens for the other).
    struct Hearing {
        std::uint64_t tagBit = 0;
        std::uint64_t hears = 0;
    };
    static constexpr std::uint8_t kTrigger = 1;
    static constexpr std::uint8_t kDirty = 2;  // new or changed since the last trigger pass
    // The rest of what the world keeps about a registered collider.
    struct Entry {
        CollisionShape shape;
        SpatialGrid::CellRange cells;
        int pairCount = 0;
    };
    // Which sides of a pair have someone listening for stays: bit 1 for a's object, bit 2 for b's.
    static constexpr std::uint8_t kHearA = 1;
    static constexpr std::uint8_t kHearB = 2;
    // Two overlapping slots, lower first.
    struct Pair {
        std::uint32_t a;
        std::uint32_t b;
        std::uint8_t hears;  // as of the world's last change of stay listeners
    };
    // The keys of the overlapping pairs, to tell a new overlap from one already known. Open addressing
    // with linear probing in a power-of-two table kept under half full; erasing shifts later keys back
    // instead of leaving markers, so probes stay short however long the game runs. It doubles when the
    // cafe gets busier than ever before and never shrinks, so pairs coming and going cost no allocation.
    class PairSet {
      public:
        // Adds the key; false when it was there already.
        bool Insert(std::uint64_t key);
        // Takes the key out, if present.
        void Erase(std::uint64_t key);

      private:
        // Never a pair's key: the lower slot of a pair is below the largest slot number.
        static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
        std::size_t Home(std::uint64_t key) const;
        void Grow();

        std::vector<std::uint64_t> _keys;  // kEmpty where free; size a power of two (or 0 before use)
        std::size_t _count = 0;
    };
    // The solid extent of a simulated body, from its own colliders.
    struct Extent {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
        bool any = false;
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        std::uint32_t a;
        std::uint32_t generationA;
        std::uint32_t b;
        std::uint32_t generationB;
        EventKind kind;
        std::uint8_t hears;  // the sides told: both for enter and exit, the listening ones for a stay
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Registers whatever went live before this service existed.
    void Adopt(World& world);
    // Asks the next pass to look again for the body of every collider at or under the object.
    void NoteBodyChange(const SceneObject& top);
    // Calls visit(slot) for each collider on the object that this world keeps.
    template <class F>
    void ForEachSlotOn(const SceneObject& object, F&& visit) const;
    // Joins the slot to, or takes it out of, the list of its object's slots.
    void LinkOnObject(std::uint32_t slot, SceneObject& object);
    void UnlinkOnObject(std::uint32_t slot, SceneObject& object);

    // Brings every entry up to date with its collider; changed ones are marked dirty.
    void SyncAll();
    // Compares every collider's fields and transform stamp with what was last seen.
    void PollAll(bool lookForBodies);
    // Reads the collider's fields and volume again, and its body when asked.
    void Refresh(std::uint32_t slot, bool lookForBody);
    void MarkDirty(std::uint32_t slot);
    void SimulateBodies(float dt);
    void FindPairs();
    void Deliver(const std::vector<Event>& events);
    // Hands one side of an event to every live component of its object; false once either side has
    // left during it.
    bool Send(const Event& ev, bool toA);
    // True while the slot holds the collider it held when the event was made.
    bool Registered(std::uint32_t slot, std::uint32_t generation) const;
    bool Eligible(std::uint32_t a, std::uint32_t b) const;
    bool IsTrigger(std::uint32_t slot) const { return (_flags[slot] & kTrigger) != 0; }
    bool IsDirty(std::uint32_t slot) const { return (_flags[slot] & kDirty) != 0; }
    Event MakeEvent(std::uint32_t a, std::uint32_t b, EventKind kind,
                    std::uint8_t hears = kHearA | kHearB) const {
        return {a, _watch[a].generation, b, _watch[b].generation, kind, hears};
    }
    // The sides of the pair whose objects listen for stays now.
    std::uint8_t Hears(std::uint32_t a, std::uint32_t b) const;
    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
        return a < b ? (static_cast<std::uint64_t>(a) << 32) | b : (static_cast<std::uint64_t>(b) << 32) | a;
    }
    // Calls visit(slot) for every slot whose cells meet the range, each once, in no particular order;
    // only triggers when asked.
    template <class F>
    void ForEachCandidate(const SpatialGrid::CellRange& range, bool triggersOnly, F&& visit);
    // The same slots, gathered (in no particular order).
    void Candidates(const SpatialGrid::CellRange& range, std::vector<std::uint32_t>& out,
                    bool triggersOnly = false);
    // True when the volumes of the two slots share a point.
    bool Touching(std::uint32_t a, std::uint32_t b) const;
    void DropPairs(std::uint32_t slot);

    World* _world = nullptr;
    bool _adopted = false;
    std::vector<Watch> _watch;          // by slot
    std::vector<Near> _near;            // by slot
    std::vector<Hearing> _hearing;      // by slot
    std::vector<std::uint8_t> _flags;   // by slot: kTrigger, kDirty
    std::vector<std::uint32_t> _visit;  // by slot: mark of the last candidate search that met it
    // By slot: the next slot of a collider on the same object (SceneObject::ColliderSlot is the first),
    // or SceneObject::kNoColliderSlot.
    std::vector<std::uint32_t> _nextOnObject;
    std::vector<Entry> _entries;  // by slot
    std::vector<std::uint32_t> _dirty;
    std::vector<std::uint32_t> _free;
    int _liveCount = 0;
    SpatialGrid _grid;
    std::vector<Pair> _pairs;
    PairSet _pairKeys;
    // A collider whose body may have changed, as it was when noted.
    struct BodyCheck {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    static constexpr std::size_t kBodyCheckRoom = 64;
    std::vector<BodyCheck> _bodyChecks;
    std::vector<Rigidbody*> _bodies;
    // Whether one of them is simulated, as of the last look; looked at again after a body came or went
    // or a kinematic flag was written.
    bool _anySimulated = false;
    bool _bodiesChanged = false;
    std::uint64_t _kinematicWritesSeen = 0;
    std::vector<Extent> _extents;  // by body, rebuilt each frame something is simulated
    std::uint64_t _listenersSeen =
        ~std::uint64_t{0};             // the world's count of listener changes, at the last look
    std::uint64_t _hierarchySeen = 0;  // the world's count of re-parentings, at the last look
    std::uint64_t _hearingSeen = 0;    // the world's count of changes of who hears whom, likewise
    std::uint64_t _fieldWritesSeen = ~std::uint64_t{0};  // the count of collider field writes, likewise
    std::uint32_t _stamp = 0;
    std::vector<std::uint32_t> _scratch;
    std::vector<std::uint32_t> _found;  // a changed slot's new partners
    std::vector<Event> _events;
};

}  // namespace lh
