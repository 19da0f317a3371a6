// The level event sink: the task chain's start and pass events, written as lines.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The game's one place for progress events. When a task starts and when it is passed, a line goes to the
// log and to "events.log" beside the save, one line per event; nothing leaves the device. It lives on a
// splash-scene object that survives scene loads; callers skip their event when there is none.
class GameAnalytics_Custom : public Component {
    LH_COMPONENT(GameAnalytics_Custom, Component)
  public:
    // The file beside the save that keeps the event lines.
    static constexpr std::string_view kEventFile = "events.log";

    // The one live sink; a later one removes itself.
    static inline Ref<GameAnalytics_Custom> instance;

    int _time = 0;  // whole s of real time since the app started, when the last task started

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<GameAnalytics_Custom>& t);
    // Takes the instance (or removes itself when there is one) and survives scene loads.
    void Start() override;

    // Task `Level` has started: "Level Start " and the task counted from 1.
    void LevelStart(int Level, std::string_view Mode);
    // Task `Level` was passed: the start time, "_", the mode, "_LevelStart_" and the task index.
    void LevelPass(int Level, std::string_view Mode);

  private:
    // Writes one event line to the log and to the event file.
    void Write(const std::string& line);
    bool _fileFailed = false;  // the event file could not be written; said once
};

}  // namespace lh
