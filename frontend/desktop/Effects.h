// Short world effects drawn with the same primitives as everything else: fire, a burst when a task is
// done, coins flying to the cash counter, the ring where the player acts, an extinguisher's spray.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "frontend/desktop/DrawList.h"

namespace lh {

class Camera;

// How long a burst lasts, in seconds from its start.
inline constexpr float kBurstSeconds = 0.9f;
// How long one coin takes from its start to the counter; each further coin leaves a little later.
inline constexpr float kCoinFlightSeconds = 0.75f;
inline constexpr float kCoinStaggerSeconds = 0.07f;

// Adds a flickering fire of small cubes standing on base; scale 1 is about a metre tall. Time is any
// running clock in seconds: the fire is a pure function of it, so it never needs to be updated.
void AddFire(std::vector<DrawInstance>& out, const glm::vec3& base, float scale, float time);

// Adds a burst of cubes flying out of centre and falling, age seconds after it started. Returns false,
// adding nothing, once the burst is over, so the caller knows to drop it.
bool AddBurst(std::vector<DrawInstance>& out, const glm::vec3& centre, float age, const glm::vec4& color);

// Adds coins arcing from a world point to a point on screen (the cash counter, in the camera's viewport
// units), age seconds after the payout. Coins end close in front of the eye, so they land on the
// counter whichever way the camera has turned meanwhile. Returns false, adding nothing, once every coin
// has arrived.
bool AddCoinFlight(std::vector<DrawInstance>& out, const Camera& camera, const glm::vec3& from,
                   const glm::vec2& screenTarget, float age, int coins);

// Adds a ring of `radius` metres lying on the floor about centre, gently breathing with time: the spot
// where the player acts on something.
void AddRing(std::vector<DrawInstance>& out, const glm::vec3& centre, float radius, const glm::vec4& color,
             float time);

// Adds a jet of spray leaving nozzle along direction (a unit vector) and reaching about `reach` metres,
// droplets streaming out and widening; a pure function of time, like the fire.
void AddSpray(std::vector<DrawInstance>& out, const glm::vec3& nozzle, const glm::vec3& direction,
              float reach, float time);

// When the last of that many coins arrives.
float CoinFlightSeconds(int coins);

}  // namespace lh
