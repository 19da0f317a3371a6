// Reading a glTF 2.0 model into meshes the renderer can take, without touching the GPU.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "frontend/desktop/PrimitiveMesh.h"

namespace lh {

// One drawable piece of a model: a primitive of one node, in that node's own frame.
struct ModelPiece {
    std::string node;      // the node's name: what animation turns (arm_l, leaf_r, wheel_l, …)
    std::string material;  // the glTF material's name: the game may map it to one of its materials
    glm::mat4 rest{1.0f};  // the node's frame in the model (its pivot and resting turn)
    MeshData mesh;         // positions, normals and vertex colours in the node's frame
    float radius = 0.0f;   // of a sphere about the node's origin holding the mesh
};

// A whole model: its pieces and the box around it at rest.
struct ModelData {
    std::vector<ModelPiece> pieces;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// Reads a .gltf or .glb file's default scene: every node's meshes, triangles only, with POSITION
// required and NORMAL and COLOR_0 (float, or normalised bytes or shorts) used when there. False with
// `error` saying what was wrong; a file of no triangles is an error too.
bool LoadModelFile(const std::filesystem::path& file, ModelData& out, std::string& error);

}  // namespace lh
