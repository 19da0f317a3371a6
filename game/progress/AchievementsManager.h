// Play time: three reward tasks earned after 15, 30 and 60 minutes of real time, counted while online.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Counts the time played while the device is online and, every five seconds, marks the highest of the
// reward tasks 14, 15 and 16 whose mark (900, 1800 or 3600 s since the application started) has been
// reached. One instance lives from its first appearance to the end of the run; it skips its marks while
// no task registry is loaded (the menu). The two times are saved when the app is paused or quits.
class AchievementsManager : public Component {
    LH_COMPONENT(AchievementsManager, Component)
  public:
    static constexpr std::string_view SessionStartTimeKey = "SessionStartTime";
    static constexpr std::string_view AccumulatedSessionTimeKey = "AccumulatedSessionTime";

    // The one live tracker; a later one removes its whole object.
    static inline Ref<AchievementsManager> instance;

    bool isConnected = false;             // the device was online at the last check
    float sessionStartTime = 0.0f;        // s since application start at the last update
    float accumulatedSessionTime = 0.0f;  // s played online, over all runs
    bool isWatchingAd = false;            // counting is paused
    float updateInterval = 5.0f;          // s between updates
    float timeSinceLastUpdate = 0.0f;     // s since the last update

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AchievementsManager>& t);
    // The tracker: the live one, else the scene's, else a new object named "AchievementsManager".
    static AchievementsManager* Instance(World& world);

    // Takes the instance (or removes its object when there is one) and survives scene loads.
    void Awake() override;
    // Reads the saved times and starts counting.
    void Start() override;
    // Counts the frame while online and marks the play-time tasks every update interval.
    void Update() override;
    // Saves the times when the app goes to the background.
    void OnApplicationPause(bool paused) override;
    // Saves the times when the app quits.
    void OnApplicationQuit() override;

    // Pauses counting.
    void StartWatchingAd() { isWatchingAd = true; }
    // Resumes counting.
    void FinishWatchingAd() { isWatchingAd = false; }

  private:
    bool Online() const;
    void Save();
    float Now() const;
};

}  // namespace lh
