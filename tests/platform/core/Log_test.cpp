// The log's file: private whatever made it, and a file that stops taking lines is said, not ignored.
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lh {
namespace {

namespace fs = std::filesystem;

int ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST(LogFileTest, FileIsPrivateWhetherMadeHereOrFoundOpen) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("lanhouse-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const mode_t oldMask = ::umask(022);
    std::ofstream(dir / "found.log") << "older line\n";
    fs::permissions(dir / "found.log", fs::perms(0644));
    for (const char* name : {"made.log", "found.log"}) {
        SCOPED_TRACE(name);
        Log log;
        ASSERT_TRUE(log.OpenFile(dir / name));
        log.Info("a line");
        EXPECT_EQ(ModeOf(dir / name), 0600);
        EXPECT_TRUE(log.FileError().empty());
    }
    ::umask(oldMask);
    std::ifstream found(dir / "found.log");
    std::string first;
    std::getline(found, first);
    EXPECT_EQ(first, "older line");
    fs::remove_all(dir);
}

TEST(LogFileTest, FileThatRefusesLinesIsReportedOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Log log;
    log.SetMuted(true);
    ASSERT_TRUE(log.OpenFile("/dev/full"));
    EXPECT_TRUE(log.FileError().empty());
    log.Info("lost");
    EXPECT_FALSE(log.FileError().empty());
    log.Error("still logged elsewhere");
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
}  // namespace lh
