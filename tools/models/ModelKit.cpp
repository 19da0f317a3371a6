// Building, shading and writing the generator's low-poly models.
#include "tools/models/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>

namespace modelkit {
namespace {

// Builds low-poly models from boxes, cones and balls, shades them and writes them out as a single
// glTF text with the mesh data embedded. In picks the part that later shapes append flat-shaded
// triangles to, and each shape also records a simple box as an occluder. BakeOcclusion casts rays
// from every vertex against those boxes and the ground, then darkens the vertex colours, so it
// belongs after the last shape and before ToGltf. ToGltf only reads the parts and moves their
// vertices relative to their pivots.
constexpr float kPi = std::numbers::pi_v<float>;

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Taking the 3x3 part drops the translation, which must not move a direction. This gives a true
// normal for rotations and uniform scale, so a turn matrix should hold nothing else.
glm::vec3 ApplyNormal(const glm::mat4& m, glm::vec3 n) {
    return glm::normalize(glm::mat3(m) * n);
}

// The directions the occlusion bake looks along: an even spread over the sphere.
const std::vector<glm::vec3>& SphereDirections() {
    // Built on the first call and shared afterwards, so every vertex is tested against the same
    // directions.
    static const std::vector<glm::vec3> directions = [] {
        std::vector<glm::vec3> out;
        constexpr int kCount = 64;
        const float golden = kPi * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < kCount; ++i) {
            // The half step keeps samples off the poles: y runs from 0.984375 at i = 0 to
            // -0.984375 at i = 63. Equal steps in y cut the sphere into bands of equal area, and
            // the golden angle below keeps neighbouring samples from lining up.
            const float y = 1.0f - (static_cast<float>(i) + 0.5f) * 2.0f / kCount;
            const float r = std::sqrt(1.0f - y * y);
            const float a = golden * static_cast<float>(i);
            out.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
        }
        return out;
    }();
    return directions;
}

// Distance along the ray to the box, or a negative number when it misses.
float HitBox(const Occluder& box, glm::vec3 origin, glm::vec3 direction) {
    const glm::vec3 o = Apply(box.toLocal, origin);
    // Not normalized again, so distances stay in units of the caller's direction even if toLocal
    // scales.
    const glm::vec3 d = glm::mat3(box.toLocal) * direction;
    float near = -1e9f, far = 1e9f;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it starts
        // outside them; otherwise this axis sets no limit.
        if (std::abs(d[k]) < 1e-7f) {
            if (o[k] < -box.half[k] || o[k] > box.half[k]) return -1.0f;
            continue;
        }
        float t0 = (-box.half[k] - o[k]) / d[k];
        float t1 = (box.half[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1.0f;
    }
    // A ray that starts inside the box, or has the box behind it, has a negative entry distance
    // and counts as a miss.
    return near > 0.0f ? near : -1.0f;
}

// The margin widens the box on all sides, so points just outside its faces count as inside too.
bool Inside(const Occluder& box, glm::vec3 p, float margin) {
    const glm::vec3 o = Apply(box.toLocal, p);
    for (int k = 0; k < 3; ++k) {
        if (std::abs(o[k]) > box.half[k] + margin) return false;
    }
    return true;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        // Bytes past the end are read as zero here and shown as '=' below. The single byte 0x4D
        // gives the six-bit values 19 and 16, so the output is "TQ==".
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0U;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0U;
        const std::uint32_t v = (b0 << 16U) | (b1 << 8U) | b2;
        out += kAlphabet[(v >> 18U) & 63U];
        out += kAlphabet[(v >> 12U) & 63U];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6U) & 63U] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63U] : '=';
    }
    return out;
}

// Copies the value's bytes in the machine's own order. glTF expects little-endian data, so the
// output relies on a little-endian host, and T must be trivially copyable.
template <class T>
void Append(std::vector<std::uint8_t>& buffer, const T& value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    buffer.insert(buffer.end(), raw, raw + sizeof(T));
}

}  // namespace

// The axis may have any length except zero, since it is normalized here.
glm::mat4 Turn(float degrees, glm::vec3 axis) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

// Takes 0xRRGGBB and scales each channel to 0..1 with no gamma conversion: 0xFF8000 becomes about
// (1, 0.502, 0).
glm::vec3 Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16U) & 0xFFU) / 255.0f,
            static_cast<float>((rgb >> 8U) & 0xFFU) / 255.0f, static_cast<float>(rgb & 0xFFU) / 255.0f};
}

// A part is identified by name and material together, so one name with two materials makes two
// parts. When the pair already exists it is selected again and the pivot passed in is ignored.
Model& Model::In(const std::string& part, glm::vec3 pivot, const std::string& material) {
    for (std::size_t k = 0; k < _parts.size(); ++k) {
        if (_parts[k].name == part && _parts[k].material == material) {
            _current = static_cast<int>(k);
            return *this;
        }
    }
    Part p;
    p.name = part;
    p.pivot = pivot;
    p.material = material;
    _parts.push_back(std::move(p));
    _current = static_cast<int>(_parts.size()) - 1;
    return *this;
}

// Adding a shape before any call to In lands in a part named "body", created here. The reference
// points into _parts, so don't hold it across a call to In that may add a part.
Part& Model::Current() {
    if (_current < 0) In("body");
    return _parts[static_cast<std::size_t>(_current)];
}

// Corners run counter-clockwise seen from outside, because the normal comes from a, b and c and d
// is taken to lie in their plane. Those three must not be in one line, or there is no normal to
// compute. Each quad gets its own four vertices so that neighbouring faces keep separate normals
// and hard edges.
void Model::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 color) {
    Part& part = Current();
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(part.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) part.vertices.push_back({p, normal, color});
    for (std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) part.indices.push_back(base + i);
}

// Stores the inverse frame so that HitBox and Inside can bring points into box space without
// inverting again. Shapes call this after Current has run, so _current already names a real part.
void Model::AddOccluder(const glm::mat4& frame, glm::vec3 half) {
    _occluders.push_back({glm::inverse(frame), half, _current});
}

Model& Model::Box(glm::vec3 centre, glm::vec3 size, glm::vec3 color, const glm::mat4& turn) {
    // The turn is applied first, around the box's own centre, and the result is then moved into
    // place.
    const glm::mat4 frame = glm::translate(glm::mat4(1.0f), centre) * turn;
    const glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return Apply(frame, {x * h.x, y * h.y, z * h.z}); };
    AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // +z
    AddQuad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // -z
    AddQuad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // +x
    AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // -x
    AddQuad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // +y
    AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);  // -y
    AddOccluder(frame, h);
    return *this;
}

Model& Model::Cylinder(glm::vec3 base, float radius, float height, glm::vec3 color, int sides,
                       const glm::mat4& turn) {
    return Cone(base, radius, radius, height, color, sides, turn);
}

// The base is the centre of the bottom cap, and the turn pivots about that point. Use at least
// three sides: with two, d0 and d1 are opposite and their sum has no direction to normalize.
Model& Model::Cone(glm::vec3 base, float bottomRadius, float topRadius, float height, glm::vec3 color,
                   int sides, const glm::mat4& turn) {
    const glm::mat4 frame = glm::translate(glm::mat4(1.0f), base) * turn;
    Part& part = Current();
    // How far the side normal tips upwards. Bottom radius 1, top 0 and height 1 give slope 1, a
    // normal at 45 degrees; equal radii give 0. The lower bound keeps a flat shape from dividing
    // by zero.
    const float slope = (bottomRadius - topRadius) / std::max(height, 1e-4f);
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
        // The minus on z makes growing angles run counter-clockwise seen from above, which the
        // winding of the sides and caps depends on.
        const glm::vec3 d0(std::cos(a0), 0.0f, -std::sin(a0)), d1(std::cos(a1), 0.0f, -std::sin(a1));
        // The side, flat-shaded per facet so the low-poly look stays crisp.
        const glm::vec3 b0 = d0 * bottomRadius, b1 = d1 * bottomRadius;
        const glm::vec3 t0 = d0 * topRadius + glm::vec3(0, height, 0),
                        t1 = d1 * topRadius + glm::vec3(0, height, 0);
        const glm::vec3 mid = glm::normalize(d0 + d1);
        const glm::vec3 normal = ApplyNormal(frame, glm::normalize(mid + glm::vec3(0.0f, slope, 0.0f)));
        auto base0 = static_cast<std::uint32_t>(part.vertices.size());
        for (const glm::vec3& p : {b0, b1, t1, t0}) part.vertices.push_back({Apply(frame, p), normal, color});
        // With a pointed top t0 and t1 fall together, so the quad's second triangle would have no
        // area and is left out, as is the top cap.
        if (topRadius > 1e-4f) {
            for (std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) part.indices.push_back(base0 + i);
        } else {
            for (std::uint32_t i : {0U, 1U, 2U}) part.indices.push_back(base0 + i);
        }
        // The caps.
        const glm::vec3 up = ApplyNormal(frame, {0, 1, 0}), down = -up;
        if (topRadius > 1e-4f) {
            base0 = static_cast<std::uint32_t>(part.vertices.size());
            for (const glm::vec3& p : {glm::vec3(0, height, 0), t0, t1})
                part.vertices.push_back({Apply(frame, p), up, color});
            for (std::uint32_t i : {0U, 1U, 2U}) part.indices.push_back(base0 + i);
        }
        base0 = static_cast<std::uint32_t>(part.vertices.size());
        // b1 comes before b0, the reverse of the top cap, so that this triangle faces down.
        for (const glm::vec3& p : {glm::vec3(0), b1, b0})
            part.vertices.push_back({Apply(frame, p), down, color});
        for (std::uint32_t i : {0U, 1U, 2U}) part.indices.push_back(base0 + i);
    }
    // The occluder is a box standing in for the round body, using the wider radius. At 0.8 of it
    // the faces sit inside the circle while the corners reach about 1.13 radii.
    const float r = std::max(bottomRadius, topRadius);
    AddOccluder(frame * glm::translate(glm::mat4(1.0f), {0, height * 0.5f, 0}),
                {r * 0.8f, height * 0.5f, r * 0.8f});
    return *this;
}

// Rows run from the top pole to the bottom one. At least two rings are needed, since a single row
// would stretch from pole to pole with no width.
Model& Model::Ball(glm::vec3 centre, glm::vec3 radii, glm::vec3 color, int sides, int rings) {
    Part& part = Current();
    auto at = [&](int s, int r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        return glm::vec3(std::sin(polar) * std::cos(a), std::cos(polar), -std::sin(polar) * std::sin(a));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            const glm::vec3 u[4] = {at(s, r), at(s, r + 1), at(s + 1, r + 1), at(s + 1, r)};
            // Dividing the summed unit-sphere corners by the radii gives the normal of a stretched
            // ball; multiplying would tilt it the wrong way. All three radii must be non-zero.
            const glm::vec3 facet = glm::normalize((u[0] + u[1] + u[2] + u[3]) / radii);
            const auto base = static_cast<std::uint32_t>(part.vertices.size());
            for (const glm::vec3& p : u) part.vertices.push_back({centre + p * radii, facet, color});
            // In the top row corners 0 and 3 meet at the pole, and in the bottom row corners 1 and
            // 2 do, so each of those facets needs just one triangle.
            if (r == 0) {
                for (std::uint32_t i : {0U, 1U, 2U}) part.indices.push_back(base + i);
            } else if (r == rings - 1) {
                for (std::uint32_t i : {0U, 1U, 3U}) part.indices.push_back(base + i);
            } else {
                for (std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) part.indices.push_back(base + i);
            }
        }
    }
    AddOccluder(glm::translate(glm::mat4(1.0f), centre), radii * 0.75f);
    return *this;
}

// Colours are multiplied in place, so a second call would darken them again, and shapes added
// later stay unshaded. Occluders from all parts are tested, so parts shade one another. The cost
// grows with vertices times 64 directions times occluders.
void Model::BakeOcclusion() {
    constexpr float kReach = 0.45f;  // m: what is further away than this casts no contact shade
    const auto& directions = SphereDirections();
    for (Part& part : _parts) {
        for (Vertex& v : part.vertices) {
            // Lifting the start point off the surface keeps a vertex from being shaded by the face
            // it lies on.
            const glm::vec3 origin = v.position + v.normal * 0.01f;
            std::vector<const Occluder*> near;
            for (const Occluder& o : _occluders) {
                // Leaves out boxes that contain the start point or have a face within 0.005 of it,
                // so overlapping or touching shapes don't blacken each other where they join.
                if (!Inside(o, origin, 0.005f)) near.push_back(&o);
            }
            float covered = 0.0f, total = 0.0f;
            for (const glm::vec3& d : directions) {
                const float facing = glm::dot(d, v.normal);
                if (facing <= 0.0f) continue;
                total += facing;
                // The ground counts as an occluder at y = 0. From a height of 0.2, a direction
                // with y = -0.5 reaches it after 0.4 and hits, while y = -0.4 needs 0.5 and is out
                // of reach.
                bool hit = d.y < 0.0f && origin.y >= 0.0f && origin.y / -d.y < kReach;
                for (std::size_t k = 0; !hit && k < near.size(); ++k) {
                    const float t = HitBox(*near[k], origin, d);
                    hit = t > 0.0f && t < kReach;
                }
                // Directions are weighted by how squarely they face the surface, so cover straight
                // ahead darkens more than cover at a grazing angle.
                if (hit) covered += facing;
            }
            const float occlusion = total > 0.0f ? covered / total : 0.0f;
            // Even a fully covered vertex keeps 35 percent of its colour.
            v.color *= 1.0f - 0.65f * occlusion;
        }
    }
}

std::string Model::ToGltf() const {
    using nlohmann::json;
    std::vector<std::uint8_t> buffer;
    json views = json::array(), accessors = json::array(), meshes = json::array(), nodes = json::array(),
         materials = json::array(), rootChildren = json::array();
    std::vector<std::string> materialNames;
    auto view = [&](std::size_t offset, std::size_t length, int target) {
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
        return static_cast<int>(views.size()) - 1;
    };
    for (const Part& part : _parts) {
        // Parts without triangles are skipped, so mesh and node numbers can differ from positions
        // in _parts.
        if (part.indices.empty()) continue;
        // The bounds start inside out so that the first vertex sets both. glTF requires min and
        // max on positions.
        glm::vec3 lo(1e9f), hi(-1e9f);
        const std::size_t vertexStart = buffer.size();
        for (const Vertex& v : part.vertices) {
            // Positions are stored relative to the pivot, and the node's translation adds it back.
            // The part therefore stays in place yet rotates about its pivot.
            const glm::vec3 p = v.position - part.pivot;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            for (int k = 0; k < 3; ++k) Append(buffer, p[k]);
            for (int k = 0; k < 3; ++k) Append(buffer, v.normal[k]);
            for (int k = 0; k < 3; ++k) Append(buffer, std::clamp(v.color[k], 0.0f, 1.0f));
        }
        const std::size_t vertexBytes = buffer.size() - vertexStart;
        const int vertexView = view(vertexStart, vertexBytes, 34962);
        // Position, normal and colour are interleaved as nine 4-byte floats, hence 36 bytes per
        // vertex and the offsets 0, 12 and 24 below. Index views get no stride, as glTF allows it
        // on vertex data only.
        views.back()["byteStride"] = 36;
        const auto count = part.vertices.size();
        accessors.push_back({{"bufferView", vertexView},
                             {"byteOffset", 0},
                             {"componentType", 5126},
                             {"count", count},
                             {"type", "VEC3"},
                             {"min", {lo.x, lo.y, lo.z}},
                             {"max", {hi.x, hi.y, hi.z}}});
        accessors.push_back({{"bufferView", vertexView},
                             {"byteOffset", 12},
                             {"componentType", 5126},
                             {"count", count},
                             {"type", "VEC3"}});
        accessors.push_back({{"bufferView", vertexView},
                             {"byteOffset", 24},
                             {"componentType", 5126},
                             {"count", count},
                             {"type", "VEC3"}});
        const std::size_t indexStart = buffer.size();
        for (std::uint32_t i : part.indices) Append(buffer, static_cast<std::uint16_t>(i));
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        // The length counts the two-byte indices but not the padding after them. Three indices
        // take 6 bytes and are padded to 8, so the next part's floats start on a multiple of four.
        const int indexView = view(indexStart, part.indices.size() * 2, 34963);
        accessors.push_back({{"bufferView", indexView},
                             {"componentType", 5123},
                             {"count", part.indices.size()},
                             {"type", "SCALAR"}});
        // Each written part adds exactly four accessors in the order position, normal, colour,
        // indices. Reordering the pushes above would break these numbers.
        const int first = static_cast<int>(accessors.size()) - 4;
        json primitive = {
            {"attributes", {{"POSITION", first}, {"NORMAL", first + 1}, {"COLOR_0", first + 2}}},
            {"indices", first + 3}};
        const std::string materialName = part.material.empty() ? "Painted" : part.material;
        auto found = std::find(materialNames.begin(), materialNames.end(), materialName);
        if (found == materialNames.end()) {
            materialNames.push_back(materialName);
            // glTF multiplies vertex colour by the base colour, so white lets the baked colours
            // through unchanged.
            materials.push_back({{"name", materialName},
                                 {"pbrMetallicRoughness",
                                  {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}},
                                   {"metallicFactor", 0.0},
                                   {"roughnessFactor", 1.0}}}});
            // push_back may have moved the storage, so the iterator is taken afresh before its
            // position is used as the material number.
            found = materialNames.end() - 1;
        }
        primitive["material"] = static_cast<int>(found - materialNames.begin());
        // One primitive per mesh is enough because In already splits parts by material.
        meshes.push_back({{"name", part.name}, {"primitives", json::array({primitive})}});
        nodes.push_back({{"name", part.name},
                         {"mesh", static_cast<int>(meshes.size()) - 1},
                         {"translation", {part.pivot.x, part.pivot.y, part.pivot.z}}});
        rootChildren.push_back(static_cast<int>(nodes.size()) - 1);
    }
    // The root goes in last, when all its children have their numbers, and the scene finds it as
    // the final node.
    nodes.push_back({{"name", _name}, {"children", rootChildren}});
    json doc = {
        {"asset", {{"version", "2.0"}, {"generator", "Lanhouse model generator"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", json::array({static_cast<int>(nodes.size()) - 1})}}})},
        {"nodes", nodes},
        {"meshes", meshes},
        {"materials", materials},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers", json::array({{{"byteLength", buffer.size()},
                                  {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}})},
    };
    // Indents by one space. The library throws here if a model, part or material name is not valid
    // UTF-8.
    return doc.dump(1) + "\n";
}

}  // namespace modelkit
