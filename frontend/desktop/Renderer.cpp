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

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat3 m = mat3(aModel);
    // The cofactor matrix is the inverse transpose up to scale: normals stay right under uneven
    // scaling (a flattened box for a desk) without inverting a matrix per vertex.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vNormal = handedness * (cofactor * aNormal);
    vColor = aColor;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    fragColor = vec4(vColor.rgb * (ambient + diffuse * uLightColor), vColor.a);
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
    for (int s = 0; s < kShapeCount; ++s) {
        const MeshData data = BuildPrimitiveMesh(static_cast<Shape>(s));
        GpuMesh& mesh = _meshes[static_cast<std::size_t>(s)];
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              ByteOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              ByteOffset(offsetof(MeshVertex, normal)));
        // Attributes 2-5 (the model matrix columns) and 6 (colour) advance once per instance; their
        // pointers are set each frame to where this shape's run starts in the shared instance buffer.
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    glBindVertexArray(0);
    glGenBuffers(1, &_instanceBuffer);
    return true;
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
    return true;
}

void Renderer::Shutdown() {
    for (GpuMesh& mesh : _meshes) {
        if (mesh.vertexArray != 0) glDeleteVertexArrays(1, &mesh.vertexArray);
        if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
        if (mesh.indexBuffer != 0) glDeleteBuffers(1, &mesh.indexBuffer);
        mesh = {};
    }
    if (_instanceBuffer != 0) glDeleteBuffers(1, &_instanceBuffer);
    if (_program != 0) glDeleteProgram(_program);
    _instanceBuffer = 0;
    _instanceCapacity = 0;
    _program = 0;
}

void Renderer::UploadInstances(std::span<const DrawInstance> instances, const glm::mat4& viewProjection) {
    // Drop what the camera can't see, then group the rest by shape (a counting sort) so each shape's
    // run is contiguous and one draw call covers it.
    const Frustum frustum(viewProjection);
    _visible.resize(instances.size());
    _shapeCount.fill(0);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const auto s = static_cast<int>(instances[i].shape);
        _visible[i] = s >= 0 && s < kShapeCount && frustum.Sees(instances[i]);
        if (_visible[i]) ++_shapeCount[static_cast<std::size_t>(s)];
    }
    int running = 0;
    for (int s = 0; s < kShapeCount; ++s) {
        _shapeFirst[static_cast<std::size_t>(s)] = running;
        running += _shapeCount[static_cast<std::size_t>(s)];
    }
    _stats.culled = static_cast<int>(instances.size()) - running;
    _staging.resize(static_cast<std::size_t>(running));
    _order.resize(static_cast<std::size_t>(running));
    std::array<int, kShapeCount> next = _shapeFirst;
    // Within each shape, nearest first: the depth test then throws away what lies behind before it is
    // shaded, which is most of the cost on a software rasteriser.
    const glm::vec4 depthRow{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                             viewProjection[3][3]};
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (!_visible[i]) continue;
        const auto s = static_cast<std::size_t>(instances[i].shape);
        const float depth = glm::dot(depthRow, instances[i].model[3]);
        _order[static_cast<std::size_t>(next[s]++)] = {depth, static_cast<std::uint32_t>(i)};
    }
    for (int s = 0; s < kShapeCount; ++s) {
        const auto first = _order.begin() + _shapeFirst[static_cast<std::size_t>(s)];
        std::sort(first, first + _shapeCount[static_cast<std::size_t>(s)],
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (std::size_t k = 0; k < _order.size(); ++k) {
        const DrawInstance& d = instances[_order[k].second];
        _staging[k] = {d.model, d.color};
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

    for (int s = 0; s < kShapeCount; ++s) {
        const int count = _shapeCount[static_cast<std::size_t>(s)];
        if (count == 0) continue;
        const GpuMesh& mesh = _meshes[static_cast<std::size_t>(s)];
        glBindVertexArray(mesh.vertexArray);
        const std::size_t first =
            static_cast<std::size_t>(_shapeFirst[static_cast<std::size_t>(s)]) * sizeof(GpuInstance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(
                2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                ByteOffset(first + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              ByteOffset(first + offsetof(GpuInstance, color)));
        // Planes are markers and mats lying on floors, usually at the floor's very height; pulling them
        // a little toward the eye keeps them from flickering into the floor.
        const bool decal = static_cast<Shape>(s) == Shape::Plane;
        if (decal) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        if (decal) glDisable(GL_POLYGON_OFFSET_FILL);
        ++_stats.drawCalls;
        _stats.instances += count;
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace lh
