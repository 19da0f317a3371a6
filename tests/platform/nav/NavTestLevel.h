// The small level the navigation tests walk around in: two rooms, a doorway, a side strip, a stage.
#pragma once

#include "platform/nav/NavMeshBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lh::navtest {

// A 10 x 10 m floor in area 0 with a wall along z = 5 (0.2 m thick, 2.5 m tall) broken by a doorway
// from x = 7 to 8.5, a strip x = 10..12 in area 1 that the wall also closes, and a 1 m high stage at
// x = 4..6, z = 7..9 that is walkable on top but too high to step onto.
inline constexpr float kWallZ = 5.0f;              // m
inline constexpr float kWallHalfThickness = 0.1f;  // m
inline constexpr float kDoorMinX = 7.0f;           // m
inline constexpr float kDoorMaxX = 8.5f;           // m
inline constexpr float kAgentRadius = 0.3f;        // m, the builder's default

inline NavMeshBuildResult BuildLevel() {
    NavMeshBuilder builder;
    builder.AddFloorRectangle({0.0f, 0.0f}, {10.0f, 10.0f}, 0.0f);
    builder.AddFloorRectangle({10.0f, 0.0f}, {12.0f, 10.0f}, 0.0f, 1);
    builder.AddFloorBox({4.0f, 0.0f, 7.0f}, {6.0f, 1.0f, 9.0f});
    const float z0 = kWallZ - kWallHalfThickness;
    const float z1 = kWallZ + kWallHalfThickness;
    builder.AddObstacleBox({0.0f, 0.0f, z0}, {kDoorMinX, 2.5f, z1});
    builder.AddObstacleBox({kDoorMaxX, 0.0f, z0}, {12.0f, 2.5f, z1});
    return builder.Build();
}

}  // namespace lh::navtest
