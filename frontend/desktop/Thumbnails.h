// Pictures of models for the interface (the shop's parts), drawn by the renderer into textures.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lh {

class Assets;
class Materials;
class Renderer;

// Draws a model once into a small texture, for an interface image whose sprite names it: "part_table_0"
// or "table_0" both show content/models/table_0.gltf. A picture asked for is drawn before the next
// frame (DrawPending); until then, and for a sprite no model answers to, Get gives 0.
class Thumbnails {
  public:
    static constexpr int kSize = 128;  // pixels on each side

    Thumbnails(Renderer& renderer, Assets& assets) : _renderer(renderer), _assets(assets) {}
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;
    ~Thumbnails();

    // The GL texture showing the model the sprite names, or 0 (see above). Rows run bottom first.
    unsigned int Get(std::string_view sprite);
    // Draws the pictures asked for since the last call. Call between frames, not inside one.
    void DrawPending(const Materials* materials);
    // Frees the textures; call while the GL context is still current. Safe to call twice.
    void Shutdown();

    // The model a sprite names: the sprite without a leading "part_".
    static std::string ModelNameOf(std::string_view sprite);

  private:
    Renderer& _renderer;
    Assets& _assets;
    // A texture per sprite name; 0 while queued or when there is no such model.
    std::unordered_map<std::string, unsigned int> _textures;
    std::vector<std::string> _pending;
    unsigned int _framebuffer = 0;
    unsigned int _depth = 0;
};

}  // namespace lh
