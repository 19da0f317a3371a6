// The plain data the renderer draws each frame: unit primitives placed by a model matrix and tinted.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace lh {

// The unit primitives every world object is drawn from. Sizes follow the usual engine conventions, so
// scene data authored against them scales the same way here:
//   Box       1 x 1 x 1, centred on the origin
//   Cylinder  height 2 (y from -1 to 1), radius 0.5
//   Capsule   height 2 overall including the round ends (y from -1 to 1), radius 0.5
//   Sphere    radius 0.5, centred on the origin
//   Plane     10 x 10 on XZ at y = 0, facing +Y
enum class Shape { Box, Cylinder, Capsule, Sphere, Plane };

// How many shapes there are; the renderer keeps one mesh and one draw call for each.
inline constexpr int kShapeCount = 5;

// One thing to draw this frame: which mesh, where (model matrix, scale included) and its colour.
// Colour channels may go above 1: lighting scales the colour and the result is clamped, so such an
// instance stays bright on its shaded sides (the fire uses that to glow). Alpha below 1 draws the
// instance see-through, blended over what stands behind it.
struct DrawInstance {
    Shape shape = Shape::Box;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    // A mesh the renderer was given (Renderer::AddMesh), drawn instead of `shape`; -1 for the shape.
    int mesh = -1;
    // A texture the renderer was given (Renderer::AddTexture); 0 is plain white.
    int texture = 0;
    float tiling = 1.0f;    // m of surface one repeat of the texture covers
    float emission = 0.0f;  // 0..1: how much of the colour shows whatever the light
    // Radius of a sphere around the mesh before the model matrix, for culling; 0 takes the shape's.
    float boundingRadius = 0.0f;
};

}  // namespace lh
