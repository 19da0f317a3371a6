// The desktop's images and models, loaded from the content folder the first time something names them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "frontend/desktop/ModelPose.h"

namespace lh {

class Log;
class Renderer;

// A model on the GPU: one mesh per piece, with what drawing and posing each piece needs.
struct LoadedModel {
    struct Piece {
        int mesh = -1;
        Joint joint = Joint::None;
        std::string material;  // the file's material name ("Screen", "Glow", "Painted", …)
        glm::mat4 rest{1.0f};
        float radius = 0.0f;
    };
    std::vector<Piece> pieces;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    Build build = Build::Body;  // what its joints make it
};

// Turns the names scene files and materials use into the renderer's handles: a texture name into
// content/textures/NAME.png on the GPU, a model name into content/models/NAME.gltf's meshes. Each name is
// loaded once; a name that can't be loaded is an error line once and then draws plain (handle 0), so a
// missing image never stops the game.
class Assets {
  public:
    Assets(Renderer& renderer, std::filesystem::path contentRoot, Log* log);

    // The renderer's handle of the named texture; 0 (plain white) for "" and for one that won't load.
    int Texture(std::string_view name);
    // The named model, or null for "" and for one that won't load.
    const LoadedModel* Model(std::string_view name);
    // Whether content/models holds a model of that name (a picture may or may not be drawn from one).
    bool HasModel(std::string_view name) const;
    // How many textures are on the GPU.
    int TextureCount() const { return static_cast<int>(_textures.size()); }

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Renderer& _renderer;
    std::filesystem::path _root;
    Log* _log;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _textures;
    // Null entries remember names that failed, so they are tried (and logged) once.
    std::unordered_map<std::string, std::unique_ptr<LoadedModel>, NameHash, std::equal_to<>> _models;
};

}  // namespace lh
