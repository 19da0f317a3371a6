// Named materials: a colour and a main texture that many renderables share and game code may change
// while the game runs.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace lh {

class World;

// One named look. Renderables name it (Renderable::material), so changing it here recolours every one
// of them at once: the wall paint, the neon tubes, the screens.
struct Material {
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the texture (and a model's own colours)
    std::string mainTexture;              // a texture by name (content/textures/NAME.png); "" for none
    float tiling = 1.0f;                  // m of surface one repeat of the texture covers
    float emission = 0.0f;                // 0..1: how much the colour glows regardless of the light
};

// The game's materials, by name. The session reads every content/materials/*.json file into it when it
// starts; each file is a list of objects with "name" and any of "color", "texture", "tiling" and
// "emission". Materials are never removed, so a pointer from Find stays good for the session.
//
//   Materials::Of(world)->SetMainTexture("WallMain", "paint_teal");   // every wall at once
//   renderable.material = "NeonPink";                                   // one object only
//
// Headless runs keep the same materials (they are plain data), so tests see what a player would; only
// the desktop turns texture names into images.
class Materials : public Service {
  public:
    // Reads one materials file; false with `error` naming the file, the entry and the field. A name
    // read again replaces the earlier material's values (a later file may restyle an earlier one).
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    // Reads every *.json in `folder` in name order; a missing folder is no error.
    bool LoadFolder(const std::filesystem::path& folder, std::string& error);
    // Reads a list of materials from text; `label` names it in errors.
    bool LoadText(std::string_view text, const std::string& label, std::string& error);

    // The material of that name, or null.
    const Material* Find(std::string_view name) const;
    // Adds a material, or replaces the values of the one with its name; returns the stored one.
    const Material& Define(const Material& material);
    // Changes a material's colour; false (and nothing changes) when there is none of that name.
    bool SetColor(std::string_view name, const Color& color);
    // Changes a material's main texture; false when there is no material of that name.
    bool SetMainTexture(std::string_view name, std::string_view texture);
    // Counts changes, so a viewer can tell cheaply whether anything moved since it last looked.
    std::uint64_t Revision() const { return _revision; }
    // Every material, in the order they were first defined.
    const std::deque<Material>& All() const { return _materials; }

    // The world's materials, or null when it has none (bare test worlds).
    static Materials* Of(const World& world);

  private:
    Material* FindMutable(std::string_view name);

    // Heterogeneous lookup, so a name given as a view is found without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::deque<Material> _materials;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> _byName;
    std::uint64_t _revision = 0;
};

}  // namespace lh
