// Runs the shipped binary's screenshot mode on the gameplay scene and checks it drew something.
// Skips (not fails) when the binary can't get a window or GL context here (exit status 3).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/OwnTempPath.h"

namespace lh {
namespace {

// True when every pixel equals the first: nothing was drawn over the clear colour.
bool AllOneColour(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 4; i + 4 <= rgba.size(); i += 4) {
        if (std::memcmp(rgba.data(), rgba.data() + i, 4) != 0) return false;
    }
    return true;
}

std::string Quoted(const std::filesystem::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// This run's own folder, removed however the test ends (a failed check or a skip leaves nothing).
struct RunFolder {
    const std::filesystem::path path = OwnTempPath("lanhouse-screenshot-run");
    RunFolder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
};

TEST(ScreenshotRun, GameplaySceneIsNotBlank) {
    const char* bin = std::getenv("LANHOUSE_BIN");
    ASSERT_NE(bin, nullptr) << "LANHOUSE_BIN names the folder holding the lanhouse binary";
    const RunFolder folder;
    const std::filesystem::path& dir = folder.path;
    const std::filesystem::path png = dir / "gameplay.png";
    const std::string command = Quoted(std::filesystem::path(bin) / "lanhouse") + " --screenshot " +
                                Quoted(png) + " --frames 20 --seed 3 --save " + Quoted(dir / "save.db") +
                                " 2>" + Quoted(dir / "err.txt");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    const int status = WEXITSTATUS(raw);
    if (status == 3) GTEST_SKIP() << "no window or GL context for the binary here";
    ASSERT_EQ(status, 0) << command;

    int w = 0;
    int h = 0;
    int n = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << png;
    const std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_FALSE(AllOneColour(rgba));
}

}  // namespace
}  // namespace lh
