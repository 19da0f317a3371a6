// Reads the default framebuffer back and writes PNGs through stb_image_write.
#include "frontend/desktop/Screenshot.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace lh {

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    while (glGetError() != GL_NO_ERROR) {
    }
    // With MSAA on, reading the default framebuffer resolves the samples for us.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const bool failed = glGetError() != GL_NO_ERROR;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    if (failed) return {};
    FlipRows(pixels, width, height);
    return pixels;
}

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool SaveScreenshot(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> pixels = ReadFramebuffer(width, height);
    if (pixels.empty()) return false;
    // The window's alpha is whatever blending left behind; a screenshot should be opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return WritePng(path, width, height, pixels);
}

void FlipRows(std::span<std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 1) return;
    const auto stride = static_cast<std::size_t>(width) * 4;
    if (rgba.size() < stride * static_cast<std::size_t>(height)) return;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(
            rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(top)),
            rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(top + 1)),
            rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(bottom)));
    }
}

bool IsBlankImage(std::span<const std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (rgba.size() < count * 4) return true;
    const std::uint8_t* first = rgba.data();
    for (std::size_t i = 1; i < count; ++i) {
        if (std::memcmp(first, rgba.data() + i * 4, 4) != 0) return false;
    }
    return true;
}

}  // namespace lh
