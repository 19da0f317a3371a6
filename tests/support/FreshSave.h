// A save file of its own for the running test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace lh {

// Removes a save file with the -wal and -shm files beside it.
inline void RemoveSave(const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

// The path of a save for the running test, in the test temp folder, named from `prefix` and the test's
// name; any file left there by an earlier run (with its -wal and -shm) is removed, so the test starts
// from a fresh save.
inline std::filesystem::path FreshSavePath(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                 (std::string(prefix) + std::string(info->name()) + ".db");
    RemoveSave(path);
    return path;
}

}  // namespace lh
