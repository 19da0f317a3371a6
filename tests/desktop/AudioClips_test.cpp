// Checks the shipped sound clips stay in the format and size budget the game loads them with.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(AudioClips, ShortMonoClipsWithinTheBudget) {
    const char* const names[] = {"coin", "cash", "click", "door",  "fire",     "water",
                                 "task", "hit",  "pop",   "error", "footstep", "ad"};
    std::uintmax_t total = 0;
    for (const char* name : names) {
        const std::filesystem::path path =
            std::filesystem::path("content/audio") / (std::string(name) + ".wav");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        total += bytes.size();
        ASSERT_GE(bytes.size(), 44u) << path;
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0) << path;
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0) << path;
        EXPECT_EQ(Read16(bytes, 20), 1) << path << " is not plain PCM";
        EXPECT_EQ(Read16(bytes, 22), 1) << path << " is not mono";
        EXPECT_EQ(Read32(bytes, 24), 22050u) << path;
        EXPECT_EQ(Read16(bytes, 34), 16) << path;
        EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0) << path;
        const double seconds = Read32(bytes, 40) / (22050.0 * 2.0);
        EXPECT_GT(seconds, 0.0) << path;
        EXPECT_LT(seconds, 1.0) << path;
    }
    EXPECT_LT(total, 300u * 1024u);
}

}  // namespace
