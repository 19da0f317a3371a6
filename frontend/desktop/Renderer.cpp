// The instanced primitive renderer: mesh upload, the flat-colour shader and the per-frame draw.
#include "frontend/desktop/Renderer.h"

#include <malloc.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "frontend/desktop/Frustum.h"
#include "frontend/desktop/GlDriver.h"
#include "frontend/desktop/PrimitiveMesh.h"

namespace lh {
namespace {

// Lighting is worked out per vertex: the models are flat-shaded low-poly (every face's corners share
// its normal) and the round primitives are small, so per-pixel lighting showed no difference, while a
// software rasteriser pays for every instruction of the fragment stage on every pixel.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aVertexColor;
layout(location = 8) in vec2 aSurface;
uniform mat4 uViewProjection;
uniform bool uTextured;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 vColor;
out vec3 vLight;
out vec2 vUv;
void main() {
    mat3 m = mat3(aModel);
    // The cofactor matrix is the inverse transpose up to scale: normals stay right under uneven
    // scaling (a flattened box for a desk) without inverting a matrix per vertex.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(handedness * (cofactor * aNormal));
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    // Emission lets that share of the colour show whatever the light.
    vLight = mix(ambient + diffuse * uLightColor, vec3(1.0), aSurface.y);
    vColor = vec4(aColor.rgb * aVertexColor, aColor.a);
    // Box projection in the object's own metres: each face takes the two axes it spans, scaled by how
    // far the model matrix stretches them, so texture size stays the same on any box.
    vUv = vec2(0.0);
    if (uTextured) {
        vec3 metres = aPosition * vec3(length(m[0]), length(m[1]), length(m[2])) / aSurface.x;
        vec3 a = abs(aNormal);
        vUv = a.y >= a.x && a.y >= a.z ? metres.xz : (a.x >= a.z ? vec2(metres.z, -metres.y) : vec2(metres.x, -metres.y));
    }
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main() {
    // Untextured runs skip the fetch: on a software rasteriser it is a good part of a pixel's cost.
    vec3 albedo = uTextured ? vColor.rgb * texture(uTexture, vUv).rgb : vColor.rgb;
    fragColor = vec4(albedo * vLight, vColor.a);
}
)";

// Compiles one stage; on failure returns 0 and leaves the driver's log in error.
GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

// Instances with less alpha than this draw see-through.
constexpr float kOpaque = 0.999f;
// The sort key's top bit: set for see-through instances, so they sort after the opaque ones.
constexpr std::uint64_t kSeeThroughBit = std::uint64_t{1} << 63U;

const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Mesa's software rasteriser allocates its vertex buffers afresh for every draw call and frees them
// after. With glibc's defaults those megabytes go back to the kernel each frame and come back as page
// faults on the next, which cost it nearly half its frame rate. Keeping freed memory in the process
// stops that; it only grows the heap to what a frame already needs at its peak.
void KeepHeapForSoftwareGl() {
    static bool done = false;
    if (done) return;
    done = true;
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace

Renderer::~Renderer() {
    Shutdown();
}

bool Renderer::Init() {
    Shutdown();
    _error.clear();
    _softwareGl = IsSoftwareRasteriser();
    if (_softwareGl) KeepHeapForSoftwareGl();
    if (!BuildProgram()) return false;
    for (int s = 0; s < kShapeCount; ++s) AddMesh(BuildPrimitiveMesh(static_cast<Shape>(s)));
    const unsigned char white[4] = {255, 255, 255, 255};
    AddTexture(white, 1, 1);
    glBindVertexArray(0);
    glGenBuffers(1, &_instanceBuffer);
    return true;
}

int Renderer::AddMesh(const MeshData& data) {
    if (_program == 0) return -1;
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          ByteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          ByteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          ByteOffset(offsetof(MeshVertex, color)));
    // Attributes 2-5 (the model matrix columns), 6 (colour) and 8 (tiling, emission) advance once per
    // instance; their pointers are set each frame to where this mesh's run starts in the shared
    // instance buffer.
    for (GLuint a : {2U, 3U, 4U, 5U, 6U, 8U}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    _meshes.push_back(mesh);
    return static_cast<int>(_meshes.size()) - 1;
}

int Renderer::AddTexture(const unsigned char* rgba, int width, int height) {
    if (_program == 0 || rgba == nullptr || width <= 0 || height <= 0) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Linear, without mipmaps: on a software rasteriser choosing a mip level per pixel cost a quarter of
    // the busy cafe's frame (18.1 against 14.7 ms, desktop_game_frame_bench BusyCafeFrame without the
    // interface), and the painted textures are soft enough that distant floors barely shimmer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    _textures.push_back(texture);
    return static_cast<int>(_textures.size()) - 1;
}

bool Renderer::BuildProgram() {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kVertexShader, _error);
    if (vertex == 0) return false;
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, kFragmentShader, _error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        _error = std::string("shader link: ") + log;
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    _viewProjectionLocation = glGetUniformLocation(_program, "uViewProjection");
    _toLightLocation = glGetUniformLocation(_program, "uToLight");
    _lightColorLocation = glGetUniformLocation(_program, "uLightColor");
    _skyAmbientLocation = glGetUniformLocation(_program, "uSkyAmbient");
    _groundAmbientLocation = glGetUniformLocation(_program, "uGroundAmbient");
    _textureLocation = glGetUniformLocation(_program, "uTexture");
    _texturedLocation = glGetUniformLocation(_program, "uTextured");
    return true;
}

void Renderer::Shutdown() {
    for (GpuMesh& mesh : _meshes) {
        if (mesh.vertexArray != 0) glDeleteVertexArrays(1, &mesh.vertexArray);
        if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
        if (mesh.indexBuffer != 0) glDeleteBuffers(1, &mesh.indexBuffer);
    }
    _meshes.clear();
    for (unsigned int texture : _textures) glDeleteTextures(1, &texture);
    _textures.clear();
    if (_instanceBuffer != 0) glDeleteBuffers(1, &_instanceBuffer);
    if (_program != 0) glDeleteProgram(_program);
    _instanceBuffer = 0;
    _instanceCapacity = 0;
    _program = 0;
}

void Renderer::UploadInstances(std::span<const DrawInstance> instances, const glm::mat4& viewProjection) {
    // Drop what the camera can't see, then group the rest by mesh and texture so each group's run is
    // contiguous and one draw call covers it. Within each group, nearest first: the depth test then
    // throws away what lies behind before it is shaded, which is most of the cost on a software
    // rasteriser.
    const Frustum frustum(viewProjection);
    const glm::vec4 depthRow{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                             viewProjection[3][3]};
    const auto meshCount = static_cast<int>(_meshes.size());
    const auto textureCount = static_cast<int>(_textures.size());
    _order.clear();
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const DrawInstance& d = instances[i];
        const int mesh = d.mesh >= 0 ? d.mesh : static_cast<int>(d.shape);
        if (mesh < 0 || mesh >= meshCount || !frustum.Sees(d)) continue;
        const int texture = d.texture > 0 && d.texture < textureCount ? d.texture : 0;
        std::uint64_t key = (static_cast<std::uint64_t>(mesh) << 32U) | static_cast<std::uint32_t>(texture);
        if (d.color.a < kOpaque) key |= kSeeThroughBit;
        _order.push_back({key, glm::dot(depthRow, d.model[3]), static_cast<std::uint32_t>(i)});
    }
    _stats.culled = static_cast<int>(instances.size() - _order.size());
    // See-through instances come after every opaque one, furthest first, so each blends over what
    // stands behind it.
    std::sort(_order.begin(), _order.end(), [](const Ordered& a, const Ordered& b) {
        const bool aThrough = (a.key & kSeeThroughBit) != 0U;
        const bool bThrough = (b.key & kSeeThroughBit) != 0U;
        if (aThrough != bThrough) return bThrough;
        if (aThrough) return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    _staging.resize(_order.size());
    _runs.clear();
    for (std::size_t k = 0; k < _order.size(); ++k) {
        const DrawInstance& d = instances[_order[k].index];
        _staging[k] = {d.model, d.color, {d.tiling > 0.0f ? d.tiling : 1.0f, d.emission}};
        const bool seeThrough = (_order[k].key & kSeeThroughBit) != 0U;
        const int mesh = static_cast<int>((_order[k].key >> 32U) & 0x7FFFFFFFU);
        const int texture = static_cast<int>(_order[k].key & 0xFFFFFFFFU);
        if (_runs.empty() || _runs.back().mesh != mesh || _runs.back().texture != texture ||
            _runs.back().seeThrough != seeThrough)
            _runs.push_back({mesh, texture, static_cast<int>(k), 0, seeThrough});
        ++_runs.back().count;
    }

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t bytes = _staging.size() * sizeof(GpuInstance);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = bytes + bytes / 2;
    }
    // Re-specifying the whole store each frame lets the driver hand us fresh memory instead of
    // waiting for the previous frame's draws to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _staging.data());
}

void Renderer::Render(std::span<const DrawInstance> instances, const glm::mat4& view,
                      const glm::mat4& projection, const glm::ivec2& viewport) {
    _stats = {};
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Every ordinary perspective or orthographic view-projection has a negative determinant; a
    // mirrored one (a left-handed camera) has a positive one and turns the screen winding of each
    // triangle round, so the faces meant to be seen come out clockwise.
    const glm::mat4 viewProjection = projection * view;
    glFrontFace(glm::determinant(viewProjection) > 0.0f ? GL_CW : GL_CCW);
    glClearColor(_lighting.clearColor.r, _lighting.clearColor.g, _lighting.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (_program == 0 || instances.empty()) return;

    UploadInstances(instances, viewProjection);
    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 toLight = glm::normalize(_lighting.toLight);
    glUniform3fv(_toLightLocation, 1, glm::value_ptr(toLight));
    glUniform3fv(_lightColorLocation, 1, glm::value_ptr(_lighting.lightColor));
    glUniform3fv(_skyAmbientLocation, 1, glm::value_ptr(_lighting.skyAmbient));
    glUniform3fv(_groundAmbientLocation, 1, glm::value_ptr(_lighting.groundAmbient));

    glUniform1i(_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    int boundTexture = -1;
    bool blending = false;
    for (const Run& run : _runs) {
        if (run.seeThrough && !blending) {
            // What shows through must still be drawn behind it: blend, test depth, write none.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        const GpuMesh& mesh = _meshes[static_cast<std::size_t>(run.mesh)];
        glBindVertexArray(mesh.vertexArray);
        if (run.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, _textures[static_cast<std::size_t>(run.texture)]);
            glUniform1i(_texturedLocation, run.texture != 0 ? 1 : 0);
            boundTexture = run.texture;
        }
        const std::size_t first = static_cast<std::size_t>(run.first) * sizeof(GpuInstance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(
                2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                ByteOffset(first + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              ByteOffset(first + offsetof(GpuInstance, color)));
        glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              ByteOffset(first + offsetof(GpuInstance, surface)));
        // Planes are markers and mats lying on floors, usually at the floor's very height; pulling them
        // a little toward the eye keeps them from flickering into the floor.
        const bool decal = run.mesh == static_cast<int>(Shape::Plane);
        if (decal) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
        if (decal) glDisable(GL_POLYGON_OFFSET_FILL);
        ++_stats.drawCalls;
        _stats.instances += run.count;
    }
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        _stats.seeThrough = static_cast<int>(
            std::count_if(_runs.begin(), _runs.end(), [](const Run& run) { return run.seeThrough; }));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace lh
