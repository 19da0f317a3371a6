// Level event lines: the log and the event file beside the save.
#include "game/services/GameAnalytics_Custom.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

// Turns level starts and passes into text lines, sent to the log first and then appended to a file
// in the save's folder. LevelStart keeps the clock reading in _time and LevelPass puts that
// reading in its own line, so a start has to come before its pass. Without a save store, or with
// one that has no path, only the log gets the line.
LH_DEFINE_COMPONENT(GameAnalytics_Custom)

void GameAnalytics_Custom::Describe(TypeBuilder<GameAnalytics_Custom>& t) {
    t.State("_time", &GameAnalytics_Custom::_time)
        .Method("LevelStart", &GameAnalytics_Custom::LevelStart)
        .Method("LevelPass", &GameAnalytics_Custom::LevelPass);
}

void GameAnalytics_Custom::Start() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    instance = this;
    SceneObject* root = &GameObject();
    while (root->Parent() != nullptr) root = root->Parent();
    GetWorld().DontDestroyOnLoad(root);
}

void GameAnalytics_Custom::LevelStart(int Level, std::string_view /*Mode*/) {
    _time = static_cast<int>(GetTime().realtimeSinceStartup);
    // Counted from 1 for people reading the lines; wide so that the last index still reads right.
    Write("Level Start " + std::to_string(static_cast<std::int64_t>(Level) + 1));
}

void GameAnalytics_Custom::LevelPass(int Level, std::string_view Mode) {
    // The time is that of the start, not of the pass: index 4 started at 125.8 s in mode "A" gives
    // "125_A_LevelStart_4".
    Write(std::to_string(_time) + "_" + std::string(Mode) + "_LevelStart_" + std::to_string(Level));
}

void GameAnalytics_Custom::Write(const std::string& line) {
    LogInfo(line);
    const SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr || store->Path().empty()) return;
    const auto path = store->Path().parent_path() / kEventFile;
    std::ofstream out(path, std::ios::app);
    if (out) out << line << '\n';
    // True after a failed open as well as a failed write; the flag then holds back further errors
    // until a line gets through.
    if (!out) {
        if (!_fileFailed) LogError("events: cannot write " + path.string());
        _fileFailed = true;
        return;
    }
    _fileFailed = false;
}

}  // namespace lh
