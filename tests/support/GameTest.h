// The ground the game's tests stand on: a log that keeps its lines and prints none, a world, and when a
// test asks, an empty save of its own under a new world.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "tests/support/FreshSave.h"

namespace lh {

class GameTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;  // s: the game's fixed step

    GameTest() : world(std::make_unique<World>(log)) {
        log.SetCapture(true);
        log.SetMuted(true);
    }
    // The world goes before the save it reads; the save's folders go when the test program ends.
    ~GameTest() override {
        world.reset();
        store.reset();
    }
    GameTest(const GameTest&) = delete;
    GameTest& operator=(const GameTest&) = delete;

    // Opens an empty save of this test's own, in a new folder named from `prefix`; a world on an earlier
    // save goes first.
    SaveStore& OpenFreshSave(std::string_view prefix) {
        world.reset();
        store.reset();
        path = FreshSavePath(std::string(prefix) + std::to_string(++_saves) + "_");
        store = SaveStore::Open(path, log);
        return *store;
    }
    // Closes the save and opens it again, as the game's next run would; the world on it goes first.
    SaveStore& ReopenSave() {
        world.reset();
        store.reset();
        store = SaveStore::Open(path, log);
        return *store;
    }
    // A new, empty world in place of the last one; game code finds the open save through it.
    World& NewWorld() {
        world.reset();
        world = std::make_unique<World>(log);
        if (store) world->AddService<GameServices>(*store);
        return *world;
    }
    // Steps the world through `seconds` of game time.
    void Run(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds / kFrame + 0.5); ++k) world->Step(kFrame);
    }

    Log log;
    std::filesystem::path path;  // the save's file, once OpenFreshSave made one
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<World> world;  // a world without a save to start with

  private:
    int _saves = 0;
};

}  // namespace lh
