// Checks the screenshot helpers that need no GPU: the blank-frame check, row flipping and PNG output.
#include "frontend/desktop/Screenshot.h"
#include "tests/support/OwnTempPath.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

namespace lh {
namespace {

std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> image;
    for (int i = 0; i < width * height; ++i) image.insert(image.end(), {r, g, b, 255});
    return image;
}

TEST(Screenshot, BlankMeansEveryPixelTheSame) {
    std::vector<std::uint8_t> image = Solid(64, 32, 150, 170, 190);
    EXPECT_TRUE(IsBlankImage(image, 64, 32));
    image[(31 * 64 + 63) * 4 + 2] = 191;  // the very last pixel, one step of blue
    EXPECT_FALSE(IsBlankImage(image, 64, 32));
    EXPECT_TRUE(IsBlankImage({}, 0, 0));
}

TEST(Screenshot, FlipRowsTurnsTheImageUpsideDown) {
    // Three rows of one pixel each, as GL hands them over: bottom row first.
    std::vector<std::uint8_t> image = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    FlipRows(image, 1, 3);
    EXPECT_EQ(image, (std::vector<std::uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(Screenshot, PngKeepsPixelsAndTheirOrder) {
    const int width = 3;
    const int height = 2;
    std::vector<std::uint8_t> image;
    for (int i = 0; i < width * height; ++i) {
        image.insert(image.end(),
                     {static_cast<std::uint8_t>(i * 40), 7, static_cast<std::uint8_t>(255 - i), 255});
    }
    const std::filesystem::path path = OwnTempPath("lanhouse-screenshot-test.png");
    ASSERT_TRUE(WritePng(path, width, height, image));

    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* loaded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr);
    const std::vector<std::uint8_t> back(loaded, loaded + w * h * 4);
    stbi_image_free(loaded);
    std::filesystem::remove(path);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(back, image);
}

TEST(Screenshot, WritePngRefusesTooFewPixels) {
    const std::vector<std::uint8_t> image = Solid(2, 2, 0, 0, 0);
    EXPECT_FALSE(WritePng(OwnTempPath("lanhouse-short.png"), 4, 4, image));
}

}  // namespace
}  // namespace lh
