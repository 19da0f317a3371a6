// Fingerprints of where a session got to: its save and its world, for telling whether two runs of the
// same recording ended the same.
#pragma once

#include <cstdint>
#include <string>

namespace lh {

class Session;

// Two 64-bit FNV-1a hashes.
//
// The save's covers every row of the prefs table (key, type and value), sorted by key.
//
// The world's covers every object reachable from the roots, depth first in child order: its name, its
// own active flag, its local position, rotation and scale rounded to thousandths, and each component's
// type, enabled flag and every reflected field and list (configuration and run-time state) as text.
// Left out: the orbit camera (its yaw and pitch are the desktop's view, turned by the mouse, not
// played) and the transform of the object carrying it; objects and components no reflection lists
// (routines, pending delayed calls, the navigation crowd's agents' internal state, the pool's free
// lists) count only through what they change in the listed ones.
struct StateHash {
    std::uint64_t save = 0;
    std::uint64_t world = 0;

    // "save 0123456789abcdef world fedcba9876543210"
    std::string Text() const;
    bool operator==(const StateHash&) const = default;
};

// Hashes the session as it stands.
StateHash HashState(Session& session);

}  // namespace lh
