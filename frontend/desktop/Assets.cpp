// Loading textures through stb_image into the renderer, once per name.
#include "frontend/desktop/Assets.h"

#include <stb_image.h>

#include "frontend/desktop/ModelFile.h"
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

bool Assets::HasModel(std::string_view name) const {
    if (name.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / "models" / (std::string(name) + ".gltf"), ec);
}

const LoadedModel* Assets::Model(std::string_view name) {
    if (name.empty()) return nullptr;
    if (const auto it = _models.find(name); it != _models.end()) return it->second.get();
    ModelData data;
    std::string error;
    std::unique_ptr<LoadedModel> loaded;
    if (LoadModelFile(_root / "models" / (std::string(name) + ".gltf"), data, error)) {
        loaded = std::make_unique<LoadedModel>();
        loaded->boundsMin = data.boundsMin;
        loaded->boundsMax = data.boundsMax;
        for (const ModelPiece& piece : data.pieces) {
            const int mesh = _renderer.AddMesh(piece.mesh);
            if (mesh < 0) continue;
            const Joint joint = JointOf(piece.node);
            loaded->pieces.push_back({mesh, joint, piece.material, piece.rest, piece.radius});
            if (BuildOf(joint) != Build::Body) loaded->build = BuildOf(joint);
        }
    } else if (_log != nullptr) {
        _log->Error("desktop: model '" + std::string(name) + "': " + error);
    }
    const LoadedModel* result = loaded.get();
    _models.emplace(std::string(name), std::move(loaded));
    return result;
}

}  // namespace lh
