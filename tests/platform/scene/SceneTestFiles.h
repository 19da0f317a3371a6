// A throwaway content folder for scene tests: scenes/ and prefabs/ under a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lh {

// Made per test and removed after it, so tests never see each other's files.
class SceneTestFiles {
  public:
    SceneTestFiles() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root =
            std::filesystem::temp_directory_path() / ("lh_scene_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
    }
    ~SceneTestFiles() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    SceneTestFiles(const SceneTestFiles&) = delete;
    SceneTestFiles& operator=(const SceneTestFiles&) = delete;

    // Writes content/scenes/NAME.json.
    std::filesystem::path Scene(const std::string& name, const std::string& text) const {
        return Write(root / "scenes" / (name + ".json"), text);
    }
    // Writes content/prefabs/NAME.json.
    std::filesystem::path Prefab(const std::string& name, const std::string& text) const {
        return Write(root / "prefabs" / (name + ".json"), text);
    }

    std::filesystem::path root;

  private:
    static std::filesystem::path Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace lh
