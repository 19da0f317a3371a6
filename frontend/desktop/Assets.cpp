// Loading textures through stb_image into the renderer, once per name.
#include "frontend/desktop/Assets.h"

#include <stb_image.h>

#include "frontend/desktop/Renderer.h"
#include "platform/core/Log.h"

namespace lh {

Assets::Assets(Renderer& renderer, std::filesystem::path contentRoot, Log* log)
    : _renderer(renderer), _root(std::move(contentRoot)), _log(log) {}

int Assets::Texture(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto it = _textures.find(name); it != _textures.end()) return it->second;
    const std::filesystem::path file = _root / "textures" / (std::string(name) + ".png");
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    int handle = 0;
    if (pixels != nullptr) {
        handle = _renderer.AddTexture(pixels, width, height);
        stbi_image_free(pixels);
    } else if (_log != nullptr) {
        _log->Error("desktop: texture '" + std::string(name) + "' could not be read from " + file.string());
    }
    _textures.emplace(std::string(name), handle);
    return handle;
}

}  // namespace lh
