// Drawing model pictures into textures through a framebuffer of their own.
#include "frontend/desktop/Thumbnails.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "frontend/desktop/Assets.h"
#include "frontend/desktop/Renderer.h"
#include "frontend/desktop/SceneFeed.h"

namespace lh {

std::string Thumbnails::ModelNameOf(std::string_view sprite) {
    constexpr std::string_view kPrefix = "part_";
    if (sprite.starts_with(kPrefix)) sprite.remove_prefix(kPrefix.size());
    return std::string(sprite);
}

Thumbnails::~Thumbnails() {
    Shutdown();
}

void Thumbnails::Shutdown() {
    for (auto& [name, texture] : _textures) {
        if (texture != 0) glDeleteTextures(1, &texture);
        texture = 0;
    }
    _textures.clear();
    if (_depth != 0) glDeleteRenderbuffers(1, &_depth);
    if (_framebuffer != 0) glDeleteFramebuffers(1, &_framebuffer);
    _depth = 0;
    _framebuffer = 0;
}

unsigned int Thumbnails::Get(std::string_view sprite) {
    const auto it = _textures.find(std::string(sprite));
    if (it != _textures.end()) return it->second;
    _textures.emplace(std::string(sprite), 0U);
    _pending.emplace_back(sprite);
    return 0;
}

void Thumbnails::DrawPending(const Materials* materials) {
    if (_pending.empty()) return;
    if (_framebuffer == 0) {
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const Lighting lighting = _renderer.GetLighting();
    Lighting backdrop = lighting;
    backdrop.clearColor = {0.86f, 0.89f, 0.92f};
    _renderer.SetLighting(backdrop);
    std::vector<DrawInstance> pieces;
    for (const std::string& sprite : _pending) {
        // Only a part has a model to picture; any other sprite ("hand_point", "part_unknown") is drawn as
        // the presenter's tile, and asking for its model would only log a missing file.
        const std::string modelName = ModelNameOf(sprite);
        if (!_assets.HasModel(modelName)) continue;
        const LoadedModel* model = _assets.Model(modelName);
        if (model == nullptr) continue;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            pieces.clear();
            // Screens lit, as a part looks at work.
            AppendModel(*model, glm::mat4(1.0f), nullptr, nullptr, materials, true, &_assets, pieces);
            // Seen from the seat's side and a little above, as the player sees a station: parts face -x.
            const glm::vec3 centre = (model->boundsMin + model->boundsMax) * 0.5f;
            const float radius = std::max(glm::length(model->boundsMax - model->boundsMin) * 0.5f, 0.05f);
            const glm::vec3 from = glm::normalize(glm::vec3(-1.0f, 0.7f, -0.6f));
            constexpr float kFov = 0.5f;  // radians
            const float distance = radius / std::sin(kFov * 0.5f);
            const glm::mat4 view = glm::lookAt(centre + from * distance, centre, {0.0f, 1.0f, 0.0f});
            // The world is drawn mirrored in x, like the game's camera, so a picture matches what the
            // player sees.
            const glm::mat4 projection = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}) *
                                         glm::perspective(kFov, 1.0f, distance * 0.1f, distance * 3.0f);
            _renderer.Render(pieces, view, projection, {kSize, kSize});
            _textures[sprite] = texture;
        } else {
            glDeleteTextures(1, &texture);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    _pending.clear();
    _renderer.SetLighting(lighting);
}

}  // namespace lh
