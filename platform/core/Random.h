// The game's seeded random generator, with forced draws for tests and scripts.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Math.h"

namespace lh {

// A small, fast, seedable generator (PCG32) that gives the same draws on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    // Restarts the sequence from a seed.
    void Seed(std::uint64_t seed);
    // A whole number from a to b, both included (every value equally likely); a forced value when set.
    int Range(int a, int b);
    // A number drawn uniformly between a and b.
    float Range(float a, float b);
    // A uniform number in [0, 1).
    float Value();
    // A point inside the unit sphere, uniformly.
    Vector3 InsideUnitSphere();

    // Makes every whole-number draw return n, clamped to the draw's bounds.
    void Force(int n) { _forced = n; }
    // Back to normal draws.
    void Free() { _forced.reset(); }
    bool IsForced() const { return _forced.has_value(); }

  private:
    std::uint32_t Next();
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
    std::optional<int> _forced;
};

}  // namespace lh
