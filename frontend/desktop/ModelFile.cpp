// glTF through tinygltf: nodes walked from the default scene, accessors read into plain meshes.
#include "frontend/desktop/ModelFile.h"

#include <algorithm>
#include <cstring>

#include <tiny_gltf.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/transform.hpp>

namespace lh {
namespace {

// An accessor's elements as floats, `components` per element; false when it can't be read that way.
bool ReadFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return false;
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (have < components) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size <= 0) return false;
    const std::size_t element = static_cast<std::size_t>(size * have);
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + element > data.size()) return false;
    out.resize(a.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* at = data.data() + start + stride * i;
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = at + static_cast<std::size_t>(c * size);
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = static_cast<float>(*p) / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s = 0;
                    std::memcpy(&s, p, 2);
                    v = static_cast<float>(s) / 65535.0f;
                    break;
                }
                default:
                    return false;
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

bool ReadIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return false;
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4) return false;
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<std::size_t>(size) > data.size())
        return false;
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        std::uint32_t v = 0;
        if (size == 1) v = *p;
        if (size == 2) {
            std::uint16_t s = 0;
            std::memcpy(&s, p, 2);
            v = s;
        }
        if (size == 4) std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

glm::mat4 LocalOf(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m(1.0f);
        for (int k = 0; k < 16; ++k)
            glm::value_ptr(m)[k] = static_cast<float>(node.matrix[static_cast<std::size_t>(k)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4) {
        const glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                          static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        m = m * glm::mat4_cast(q);
    }
    if (node.scale.size() == 3) m = m * glm::scale(glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

class Reader {
  public:
    Reader(const tinygltf::Model& model, ModelData& out) : _model(model), _out(out) {}

    bool Node(int index, const glm::mat4& parent, int depth, std::string& error) {
        // A node graph is a tree by the format's rules; a file that loops is cut off rather than followed.
        if (index < 0 || index >= static_cast<int>(_model.nodes.size()) || depth > 64) {
            error = "node " + std::to_string(index) + " is out of range or nested too deep";
            return false;
        }
        const tinygltf::Node& node = _model.nodes[static_cast<std::size_t>(index)];
        const glm::mat4 frame = parent * LocalOf(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(_model.meshes.size())) {
                error = "node '" + node.name + "' names a mesh that isn't there";
                return false;
            }
            for (const tinygltf::Primitive& primitive :
                 _model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
                if (!Primitive(node, primitive, frame, error)) return false;
            }
        }
        for (int child : node.children) {
            if (!Node(child, frame, depth + 1, error)) return false;
        }
        return true;
    }

  private:
    bool Primitive(const tinygltf::Node& node, const tinygltf::Primitive& primitive, const glm::mat4& frame,
                   std::string& error) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return true;
        const auto attribute = [&](const char* name) {
            const auto it = primitive.attributes.find(name);
            return it != primitive.attributes.end() ? it->second : -1;
        };
        std::vector<float> positions, normals, colors;
        if (!ReadFloats(_model, attribute("POSITION"), 3, positions)) {
            error = "node '" + node.name + "': its positions can't be read";
            return false;
        }
        const std::size_t count = positions.size() / 3;
        const bool hasNormals =
            ReadFloats(_model, attribute("NORMAL"), 3, normals) && normals.size() == count * 3;
        const bool hasColors =
            ReadFloats(_model, attribute("COLOR_0"), 3, colors) && colors.size() == count * 3;
        ModelPiece piece;
        piece.node = node.name;
        piece.rest = frame;
        if (primitive.material >= 0 && primitive.material < static_cast<int>(_model.materials.size()))
            piece.material = _model.materials[static_cast<std::size_t>(primitive.material)].name;
        glm::vec3 tint(1.0f);
        if (primitive.material >= 0 && primitive.material < static_cast<int>(_model.materials.size())) {
            const auto& factor = _model.materials[static_cast<std::size_t>(primitive.material)]
                                     .pbrMetallicRoughness.baseColorFactor;
            if (factor.size() >= 3) tint = {factor[0], factor[1], factor[2]};
        }
        piece.mesh.vertices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            MeshVertex& v = piece.mesh.vertices[i];
            v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
            v.normal = hasNormals ? glm::vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2])
                                  : glm::vec3(0, 1, 0);
            v.color =
                hasColors ? glm::vec3(colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2]) * tint : tint;
            piece.radius = std::max(piece.radius, glm::length(v.position));
            const glm::vec3 atRest = glm::vec3(frame * glm::vec4(v.position, 1.0f));
            _out.boundsMin = _seen ? glm::min(_out.boundsMin, atRest) : atRest;
            _out.boundsMax = _seen ? glm::max(_out.boundsMax, atRest) : atRest;
            _seen = true;
        }
        if (primitive.indices >= 0) {
            if (!ReadIndices(_model, primitive.indices, piece.mesh.indices)) {
                error = "node '" + node.name + "': its indices can't be read";
                return false;
            }
        } else {
            piece.mesh.indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) piece.mesh.indices[i] = static_cast<std::uint32_t>(i);
        }
        piece.mesh.indices.resize(piece.mesh.indices.size() / 3 * 3);
        for (std::uint32_t i : piece.mesh.indices) {
            if (i >= count) {
                error = "node '" + node.name + "': an index points past its vertices";
                return false;
            }
        }
        if (!piece.mesh.indices.empty()) _out.pieces.push_back(std::move(piece));
        return true;
    }

    const tinygltf::Model& _model;
    ModelData& _out;
    bool _seen = false;
};

}  // namespace

bool LoadModelFile(const std::filesystem::path& file, ModelData& out, std::string& error) {
    out = {};
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string warning;
    const bool binary = file.extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                             : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    if (!read) {
        error = file.string() + ": " + (error.empty() ? "cannot be read" : error);
        return false;
    }
    Reader reader(model, out);
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (int root : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            if (!reader.Node(root, glm::mat4(1.0f), 0, error)) {
                error = file.string() + ": " + error;
                return false;
            }
        }
    }
    if (out.pieces.empty()) {
        error = file.string() + ": no triangles to draw";
        return false;
    }
    return true;
}

}  // namespace lh
