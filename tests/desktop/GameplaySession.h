// A headless session on the real gameplay scene for the desktop's tests that need no GPU.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/Session.h"
#include "tests/support/FreePlaySave.h"
#include "tests/support/OwnTempPath.h"

namespace lh {

// Opens a session on a fresh save in free play in a temporary folder and reaches the gameplay scene the
// way the window does; the folder goes when the test ends.
class GameplaySession : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised suite's name carries its prefix and a slash ("Puzzles/AutoplayErrandTest"): one
        // folder, not one inside another that removing the folder would leave behind.
        std::string name = "lanhouse-desktop-" + std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        _dir = OwnTempPath(name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        SessionOptions options;
        options.savePath = _dir / "save.db";
        options.contentRoot = "content";
        options.seed = 5;
        options.registerGameTypes = RegisterGameTypes;
        std::string error;
        _session = Session::Open(std::move(options), error);
        ASSERT_NE(_session, nullptr) << error;
        PrepareFreePlay(_session->Store());
        BeforeGameplay(_session->Store());
        const SceneLoadResult loaded = _session->Reach("GamePlay");
        ASSERT_TRUE(loaded.Ok()) << loaded.error->Text();
        _session->Step();
    }
    void TearDown() override {
        _session.reset();
        std::filesystem::remove_all(_dir);
    }

    // What a test keeps in the save before the scene loads (stations' parts, say).
    virtual void BeforeGameplay(SaveStore& /*store*/) {}

    World& GetWorld() { return _session->GetWorld(); }
    // The object at a path, or null.
    SceneObject* At(const std::string& path) { return GetWorld().FindPath(path); }

    std::filesystem::path _dir;
    std::unique_ptr<Session> _session;
};

}  // namespace lh
