// Fire, burst and coin-flight effects as pure functions of time, built from small primitives.
#include "frontend/desktop/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Palette.h"

namespace lh {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A repeatable number in [0, 1) for particle i's k-th property, so effects need no stored state and
// look the same every run.
float Hash01(std::uint32_t i, std::uint32_t k) {
    std::uint32_t h = i * 0x9E3779B1u + k * 0x85EBCA77u + 0x165667B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

glm::mat4 Place(const glm::vec3& position, float spin, const glm::vec3& size) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, spin, glm::vec3{0.0f, 1.0f, 0.0f});
    return glm::scale(m, size);
}

}  // namespace

void AddFire(std::vector<DrawInstance>& out, const glm::vec3& base, float scale, float time) {
    constexpr int kFlames = 16;
    // Colours above 1 come out of the lighting still bright on the shaded sides, so the flames look
    // lit from within rather than painted.
    constexpr float kGlow = 1.7f;
    for (int i = 0; i < kFlames; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        // Each flame rises, shrinks and starts again on its own cycle; staggered cycles read as flicker.
        const float period = 0.5f + 0.35f * Hash01(id, 0);
        const float life = glm::fract(time / period + Hash01(id, 1));
        const float angle = kTwoPi * Hash01(id, 2);
        const float spread = 0.18f * scale * (1.0f - 0.7f * life);
        const float sway = 0.05f * scale * std::sin(time * 7.0f + static_cast<float>(i)) * life;
        const glm::vec3 offset{std::cos(angle) * spread + sway, life * 1.05f * scale,
                               std::sin(angle) * spread};
        const float flicker = 0.85f + 0.15f * std::sin(time * 19.0f + 3.0f * static_cast<float>(i));
        const float size = 0.22f * scale * std::pow(1.0f - life, 0.6f) * flicker;
        if (size < 0.005f * scale) continue;
        // Hot yellow at the root, orange in the body, vermillion at the tips.
        const glm::vec4 color =
            life < 0.35f ? glm::mix(Palette::kYellow, Palette::kOrange, life / 0.35f)
                         : glm::mix(Palette::kOrange, Palette::kVermillion, (life - 0.35f) / 0.65f);
        // Taller than wide, like a tongue of flame.
        out.push_back({Shape::Box,
                       Place(base + offset, time * 2.0f + angle, size * glm::vec3{1.0f, 1.4f, 1.0f}),
                       glm::vec4(glm::vec3(color) * kGlow, 1.0f)});
    }
}

bool AddBurst(std::vector<DrawInstance>& out, const glm::vec3& centre, float age, const glm::vec4& color) {
    if (age < 0.0f || age >= kBurstSeconds) return false;
    constexpr int kPieces = 18;
    constexpr float kGravity = 7.0f;
    const float fade = 1.0f - age / kBurstSeconds;
    for (int i = 0; i < kPieces; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        // Spread the pieces evenly round the upper half (golden-angle spiral), each at its own speed.
        const float up = 0.35f + 0.65f * (static_cast<float>(i) + 0.5f) / kPieces;
        const float around = 2.39996f * static_cast<float>(i);
        const float side = std::sqrt(1.0f - up * up);
        const glm::vec3 direction{side * std::cos(around), up, side * std::sin(around)};
        const float speed = 2.6f + 1.6f * Hash01(id, 3);
        glm::vec3 position = centre + direction * speed * age;
        position.y -= 0.5f * kGravity * age * age;
        const float size = 0.15f * fade * (0.7f + 0.6f * Hash01(id, 4));
        const glm::vec4 tint = i % 3 == 0 ? glm::mix(color, glm::vec4(1.0f), 0.55f) : color;
        out.push_back({Shape::Box, Place(position, age * 9.0f + around, glm::vec3(size)), tint});
    }
    return true;
}

float CoinFlightSeconds(int coins) {
    return kCoinFlightSeconds + kCoinStaggerSeconds * static_cast<float>(std::max(coins, 1) - 1);
}

bool AddCoinFlight(std::vector<DrawInstance>& out, const Camera& camera, const glm::vec3& from,
                   const glm::vec2& screenTarget, float age, int coins) {
    if (age < 0.0f || age >= CoinFlightSeconds(coins)) return false;
    // Close enough to read as "into the counter", far enough to stay clear of the near plane.
    constexpr float kArrivalDistance = 2.0f;
    const glm::vec3 arrival = camera.ScreenToWorld(screenTarget, kArrivalDistance);
    // Warmer than the palette's yellow, and a little over 1 so the coin's shaded face stays golden.
    const glm::vec4 kGold{glm::vec3(glm::mix(Palette::kYellow, Palette::kOrange, 0.35f)) * 1.3f, 1.0f};
    for (int i = 0; i < coins; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        const float local = (age - kCoinStaggerSeconds * static_cast<float>(i)) / kCoinFlightSeconds;
        if (local < 0.0f || local >= 1.0f) continue;
        // Ease in and out along a curve that first lifts the coin out of the till, fanned a little so
        // a handful of coins doesn't travel as one.
        const float t = local * local * (3.0f - 2.0f * local);
        const float fan = (Hash01(id, 5) - 0.5f) * 1.2f;
        const glm::vec3 lift = from + glm::vec3{fan, 2.2f, fan * 0.5f};
        const float s = 1.0f - t;
        const glm::vec3 position = s * s * from + 2.0f * s * t * lift + t * t * arrival;
        const float shrink = 1.0f - 0.55f * t;
        glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
        model = glm::rotate(model, age * 12.0f + static_cast<float>(i), glm::vec3{0.0f, 1.0f, 0.0f});
        model = glm::rotate(model, 1.2f, glm::vec3{1.0f, 0.0f, 0.0f});
        model = glm::scale(model, glm::vec3{0.26f, 0.025f, 0.26f} * shrink);
        out.push_back({Shape::Cylinder, model, kGold});
    }
    return true;
}

void AddRing(std::vector<DrawInstance>& out, const glm::vec3& centre, float radius, const glm::vec4& color,
             float time) {
    constexpr int kDashes = 24;
    const float breathe = 1.0f + 0.04f * std::sin(time * 3.0f);
    const float r = radius * breathe;
    // Each dash covers most of its share of the circle, so the ring reads as one line with small gaps.
    const float dash = kTwoPi * r / static_cast<float>(kDashes) * 0.7f;
    for (int i = 0; i < kDashes; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(kDashes);
        const glm::vec3 at{centre.x + std::cos(angle) * r, centre.y + 0.015f, centre.z + std::sin(angle) * r};
        // A dash's length runs along the circle: its local x turned to the tangent.
        DrawInstance d{Shape::Box, Place(at, -angle + kTwoPi * 0.25f, {dash, 0.02f, 0.07f}), color};
        d.emission = 1.0f;
        out.push_back(d);
    }
}

void AddSpray(std::vector<DrawInstance>& out, const glm::vec3& nozzle, const glm::vec3& direction,
              float reach, float time) {
    constexpr int kDrops = 36;
    constexpr float kLife = 0.45f;  // s from the nozzle to the end of the jet
    const glm::vec3 up =
        std::abs(direction.y) > 0.95f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 side = glm::normalize(glm::cross(direction, up));
    const glm::vec3 lift = glm::cross(side, direction);
    for (int i = 0; i < kDrops; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        const float life = glm::fract(time / kLife + Hash01(id, 0));
        const float angle = kTwoPi * Hash01(id, 1);
        // The jet widens as it goes and droops a little at its end.
        const float spread = 0.04f + 0.28f * life * Hash01(id, 2);
        const glm::vec3 at = nozzle + direction * (life * reach) +
                             (side * std::cos(angle) + lift * std::sin(angle)) * spread -
                             glm::vec3(0.0f, 0.25f * life * life, 0.0f);
        const float size = 0.07f + 0.12f * life;
        const glm::vec4 color =
            glm::mix(glm::vec4(0.95f, 0.98f, 1.0f, 1.0f), glm::vec4(0.62f, 0.82f, 1.0f, 1.0f), life);
        DrawInstance d{Shape::Sphere, Place(at, 0.0f, glm::vec3(size)), color};
        d.emission = 0.6f;
        out.push_back(d);
    }
}

}  // namespace lh
