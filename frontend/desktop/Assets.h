// The desktop's images and models, loaded from the content folder the first time something names them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lh {

class Log;
class Renderer;

// Turns the names scene files and materials use into the renderer's handles: a texture name into
// content/textures/NAME.png on the GPU. Each name is loaded once; a name that can't be loaded is an
// error line once and then draws plain (handle 0), so a missing image never stops the game.
class Assets {
  public:
    Assets(Renderer& renderer, std::filesystem::path contentRoot, Log* log);

    // The renderer's handle of the named texture; 0 (plain white) for "" and for one that won't load.
    int Texture(std::string_view name);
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
};

}  // namespace lh
