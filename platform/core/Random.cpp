// PCG32 draws.
#include "platform/core/Random.h"

#include <algorithm>

namespace lh {

void Random::Seed(std::uint64_t seed) {
    _state = 0;
    _inc = (seed << 1U) | 1U;
    Next();
    _state += seed;
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int Random::Range(int a, int b) {
    if (a > b) std::swap(a, b);
    if (_forced) return std::clamp(*_forced, a, b);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32U) - ((std::uint64_t{1} << 32U) % span);
    std::uint64_t draw = Next();
    while (draw >= limit) draw = Next();
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    return static_cast<float>(Next() >> 8U) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace lh
