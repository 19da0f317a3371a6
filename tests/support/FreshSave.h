// A save file of its own for the running test, removed when the test program ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// Removes a save file with the -wal and -shm files beside it.
inline void RemoveSave(const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

// The folders handed out for saves, removed with all they hold (the save, its -wal and -shm, files the
// game keeps beside it) when the test program exits.
class SaveFolders {
  public:
    static SaveFolders& Made() {
        static SaveFolders made;
        return made;
    }
    SaveFolders(const SaveFolders&) = delete;
    SaveFolders& operator=(const SaveFolders&) = delete;
    ~SaveFolders() {
        std::error_code ec;
        for (const std::filesystem::path& folder : _folders) std::filesystem::remove_all(folder, ec);
    }
    void Add(const std::filesystem::path& folder) { _folders.push_back(folder); }

  private:
    SaveFolders() = default;
    std::vector<std::filesystem::path> _folders;
};

// The path of a save for the running test: save.db in a folder of its own under the test temp folder,
// named from `prefix`, the test's name and the process, emptied first so the test starts from a fresh
// save, and removed when the test program ends.
inline std::filesystem::path FreshSavePath(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        (std::string(prefix) + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    SaveFolders::Made().Add(folder);
    return folder / "save.db";
}

}  // namespace lh
