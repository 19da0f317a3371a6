// Draws the frame's meshes: one instanced draw call per mesh and texture, lit by one sun and an ambient sky.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "frontend/desktop/DrawList.h"
#include "frontend/desktop/PrimitiveMesh.h"

namespace lh {

// The one light of the cafe plus the ambient fill. The ambient blends from groundAmbient on surfaces
// facing down to skyAmbient on surfaces facing up, so undersides and shadowed sides still read. The key
// light stands high over the street side and a little to the west, so the faces the player's camera
// usually sees (looking north into the cafe) are lit and the sides that turn away fall into shade; the
// models' baked occlusion does the contact shading.
struct Lighting {
    glm::vec3 toLight{-0.35f, 0.82f, -0.45f};  // points at the light; normalised when drawn
    glm::vec3 lightColor{0.66f, 0.63f, 0.56f};
    glm::vec3 skyAmbient{0.52f, 0.54f, 0.60f};
    glm::vec3 groundAmbient{0.30f, 0.28f, 0.27f};
    glm::vec3 clearColor{0.62f, 0.70f, 0.78f};
};

// What the last frame cost, for the debug overlay and the benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;   // drawn
    int culled = 0;      // skipped as outside the view
    int seeThrough = 0;  // draw calls blended over the rest
};

// Owns the GL meshes, textures, shader and instance buffer. Everything is drawn with depth testing and
// back faces culled; opaque instances first, then the see-through ones (alpha below 1) blended in from
// the furthest to the nearest, writing no depth. The shape meshes are built at Init; models' meshes and
// textures are added once when first needed (AddMesh, AddTexture); each frame only the instance data (model
// matrix, colour, texture scale, glow) of instances inside the view is uploaded. Textures are laid on by box
// projection in the object's own metres, so a wall and a desk top tile the same without any UVs.
class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Builds the meshes and shader in the current GL context. Returns false, with Error() saying why,
    // when the driver won't compile the shader. On a software rasteriser (Mesa's llvmpipe) it also
    // tunes the process's allocator to keep freed memory, which that driver's per-draw buffers need
    // to run at full speed.
    bool Init();
    // Frees the GL objects; call while the context is still current. Safe to call twice.
    void Shutdown();
    const std::string& Error() const { return _error; }

    // Clears the frame to the sky colour and draws every instance the camera can see. Viewport is in
    // pixels.
    void Render(std::span<const DrawInstance> instances, const glm::mat4& view, const glm::mat4& projection,
                const glm::ivec2& viewport);

    // Uploads a mesh; its handle goes in DrawInstance::mesh. -1 when there is no GL context yet.
    int AddMesh(const MeshData& mesh);
    // Uploads an RGBA image (rows top first) as a repeating texture; its handle goes in
    // DrawInstance::texture. 0 (plain white) when there is no GL context or the image is empty.
    int AddTexture(const unsigned char* rgba, int width, int height);

    void SetLighting(const Lighting& lighting) { _lighting = lighting; }
    const Lighting& GetLighting() const { return _lighting; }
    const RenderStats& LastStats() const { return _stats; }
    // True when the GL driver rasterises on the CPU; the game may then pick lighter settings.
    bool IsSoftwareGl() const { return _softwareGl; }

  private:
    // One shape's mesh on the GPU.
    struct GpuMesh {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        unsigned int indexBuffer = 0;
        int indexCount = 0;
    };
    // One instance as the shader reads it.
    struct GpuInstance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec2 surface;  // texture tiling (m per repeat), emission
    };
    // One draw call's run of staged instances.
    struct Run {
        int mesh = 0;
        int texture = 0;
        int first = 0;
        int count = 0;
        bool seeThrough = false;  // blended, after every opaque run
    };

    bool BuildProgram();
    void UploadInstances(std::span<const DrawInstance> instances, const glm::mat4& viewProjection);

    std::vector<GpuMesh> _meshes;         // the shapes first, in Shape order, then the added meshes
    std::vector<unsigned int> _textures;  // 0 is the plain white one
    unsigned int _program = 0;
    unsigned int _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    int _viewProjectionLocation = -1;
    int _toLightLocation = -1;
    int _lightColorLocation = -1;
    int _skyAmbientLocation = -1;
    int _groundAmbientLocation = -1;
    int _textureLocation = -1;
    int _texturedLocation = -1;

    std::vector<GpuInstance> _staging;
    // Sort key (see-through, mesh, texture), view depth and index of each visible instance.
    struct Ordered {
        std::uint64_t key;
        float depth;
        std::uint32_t index;
    };
    std::vector<Ordered> _order;
    std::vector<Run> _runs;
    Lighting _lighting;
    RenderStats _stats;
    bool _softwareGl = false;
    std::string _error;
};

}  // namespace lh
