// Vertex and index data of the unit primitives, built on the CPU so their shape can be checked without
// a GPU.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "frontend/desktop/DrawList.h"

namespace lh {

// One corner of a mesh's surface. The colour multiplies the instance's: white on the primitives, the
// painted and shaded (ambient occlusion) colours of a model's vertices.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 color{1.0f};
};

// A primitive's triangles: counter-clockwise seen from outside, normals pointing outward, so back-face
// culling keeps exactly the visible side.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Builds the mesh of one unit primitive at the size stated in DrawList.h. Flat parts (box faces,
// cylinder caps) get their own vertices so their edges stay hard; round parts are smooth.
MeshData BuildPrimitiveMesh(Shape shape);

}  // namespace lh
