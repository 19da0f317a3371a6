// The pieces the model generator builds low-poly models from: coloured boxes, cylinders and balls
// gathered into named rigid parts, shaded with baked ambient occlusion, written as glTF 2.0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace modelkit {

// One corner: where, which way it faces, and its painted colour (later darkened by occlusion).
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 color;
};

// A box that blocks light, for the occlusion bake: the shape's frame and half extents.
struct Occluder {
    glm::mat4 toLocal;  // model space into the box's own, where it spans -half..half
    glm::vec3 half;
    int part;
};

// A named rigid piece of a model that the game may turn about its pivot (an arm at the shoulder, a
// door leaf at its hinge). Vertices are in model space; the writer makes them pivot-relative.
struct Part {
    std::string name;
    glm::vec3 pivot{0.0f};
    std::string material;  // a glTF material name, which the game may map to one of its materials
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A model being built: parts, and the boxes that shade each other.
class Model {
  public:
    explicit Model(std::string name) : _name(std::move(name)) {}

    // Starts (or returns to) a part; shapes added go into it.
    Model& In(const std::string& part, glm::vec3 pivot = glm::vec3(0.0f), const std::string& material = "");
    // An axis-aligned box by centre and size, or turned by `turn` (applied about the centre).
    Model& Box(glm::vec3 centre, glm::vec3 size, glm::vec3 color, const glm::mat4& turn = glm::mat4(1.0f));
    // A cylinder standing on `base` (axis +y, or turned by `turn` about the base).
    Model& Cylinder(glm::vec3 base, float radius, float height, glm::vec3 color, int sides = 10,
                    const glm::mat4& turn = glm::mat4(1.0f));
    // A cone or truncated cone on `base`.
    Model& Cone(glm::vec3 base, float bottomRadius, float topRadius, float height, glm::vec3 color,
                int sides = 10, const glm::mat4& turn = glm::mat4(1.0f));
    // A low-poly ball (an ellipsoid by its three radii).
    Model& Ball(glm::vec3 centre, glm::vec3 radii, glm::vec3 color, int sides = 8, int rings = 5);

    // Darkens every vertex by how much of its hemisphere the model's boxes and the floor cover.
    void BakeOcclusion();
    // The glTF 2.0 text (one file, buffer embedded).
    std::string ToGltf() const;
    const std::string& Name() const { return _name; }

  private:
    Part& Current();
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 color);
    void AddOccluder(const glm::mat4& frame, glm::vec3 half);

    std::string _name;
    std::vector<Part> _parts;
    std::vector<Occluder> _occluders;
    int _current = -1;
};

// Degrees about an axis through the origin.
glm::mat4 Turn(float degrees, glm::vec3 axis);
// A colour from 0xRRGGBB.
glm::vec3 Hex(std::uint32_t rgb);

}  // namespace modelkit
