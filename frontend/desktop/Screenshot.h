// Screenshots: reading the drawn frame back from the GPU and saving it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lh {

// Saves what was drawn to the window this frame as a PNG. Call it after drawing and before
// Window::Present, while the frame is still in the back buffer. Width and height are in pixels
// (Window::DrawableSize). Returns false when the pixels can't be read or the file can't be written.
bool SaveScreenshot(const std::filesystem::path& path, int width, int height);

// The window's back buffer as RGBA bytes, top row first; empty when it can't be read.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

// Writes RGBA bytes, top row first, as a PNG.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);

// Turns RGBA rows upside down in place: GL reads bottom row first, image files start at the top.
void FlipRows(std::span<std::uint8_t> rgba, int width, int height);

// True when every pixel of the RGBA image is the same, i.e. nothing was drawn over the clear colour.
// An empty image counts as blank.
bool IsBlankImage(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace lh
