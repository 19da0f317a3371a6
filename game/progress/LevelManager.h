// The task chain: the five guided tasks that lead a new player into free play, and the task banner.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// The guided tasks in the order a new player meets them. Each part of the game that finishes one names
// its own task when it reports success, so a report from the wrong place or a second report is refused.
enum class GuidedTask {
    TakeOver = 0,  // take over the cafe at the point in front of its door
    Cleaning = 1,  // carry the rubbish out and mop the floor
    Tablet = 2,    // renovate with the cafe tablet
    Wiring = 3,    // fix the electricity
    FirstPc = 4,   // buy a first PC
};

// Leads a new player through the guided tasks and then into free play. It keeps the index of the current
// task (saved under "CurrentTaskNew"), shows that task's objects and its line in the banner, closes a task
// when its owner reports success and starts the interstitial pacing once free play is reached. Indices 0
// to 4 are the guided tasks; anything else, negative included, is free play. Other parts of the game read
// the index to tell whether their step is the current task, and show their own hints in the banner.
class LevelManager : public Component {
    LH_COMPONENT(LevelManager, Component)
  public:
    // Cash handed over once per save when the first-PC task is set up: enough for a full first station.
    static constexpr int kFirstPcCash = 2000;
    // The size of the banner's line from the first-PC task on, hints of other parts included.
    static constexpr int kLateTaskFontSize = 26;

    // The gameplay scene's task chain; the first one stays, later ones remove themselves.
    static inline Ref<LevelManager> i;

    Ref<SceneObject> _task1;           // objects of taking over the cafe
    Ref<SceneObject> _task2;           // objects of cleaning
    Ref<SceneObject> _task3;           // objects of the tablet
    Ref<SceneObject> _task4;           // objects of the wiring
    Ref<SceneObject> _task5;           // objects of buying a PC
    Ref<SceneObject> _task3foot;       // footprints leading to the tablet
    Ref<SceneObject> _task4foot;       // footprints leading to the wiring
    Ref<SceneObject> _task5foot;       // footprints leading to the PC points
    Ref<SceneObject> _otherTask;       // objects that exist only in free play
    Ref<SceneObject> _extraTask;       // further objects that exist only in free play
    Ref<SceneObject> _pcScrrenButton;  // opens the tablet screen; free play only
    int _currentTaskIndex = 0;         // 0 to 4 the guided tasks; anything else free play
    Ref<SceneObject> _indicatorCafe;   // the marker pointing at the cafe
    Ref<SceneObject> _rateUsPanel;     // the rate-us prompt
    Ref<Text> _taskText;               // the task line; its parent object is the banner
    bool aDloadingStart = false;       // an interstitial was asked for when the wiring task was set up
    std::string rateUsAddress;         // the game's own page in the app store

    // The banner's passing hints.
    static constexpr std::string_view kHintCollect = "Collect Cash From Customer";
    static constexpr std::string_view kHintRunner =
        "Sneaky Customer Is Running Away Without Paying Catch Him";
    static constexpr std::string_view kHintFire = "Pc is On Fire Use Fire Extinguisher To Extinguish it";

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<LevelManager>& t);
    // Registers as the scene's task chain unless one is already there.
    void Awake() override;
    // Marks the cafe as reached and sets up the current task.
    void Start() override;

    // Sets up the current task: reloads the index, shows and hides its objects, shows its line.
    void Init();
    // Reads the saved index into `_currentTaskIndex` and reports the task's start.
    void GetCurrentTask();
    // Shows the banner with this text; from the first-PC task on the line is set at size 26.
    void ShowTask(std::string_view text);
    // Hides the banner.
    void HideTask();
    // Shows a passing hint in the banner ("Collect Cash From Customer") over the task's line, which
    // comes back once the hint is ended.
    void ShowHint(std::string_view text);
    // The hint no longer holds: if the banner still shows it, the task's line takes its place again
    // (or the banner hides, when no task line was shown).
    void EndHint(std::string_view text);
    // Closes the current task: hides what it leaves behind, marks its reward, reports the pass and
    // raises the saved index. The next task is set up by `Init` (the level-complete panel's Continue).
    void LevelComplete();
    // One second after free play is set up: starts the interstitial pacing and asks for an interstitial.
    void startAd();
    // Shows the rate-us prompt.
    void AskForReview();
    // Opens the game's own page in the app store.
    void RateUs();
    // Without a taken-over cafe, treats the game as free play (nothing is stored).
    void CheckForCafe();

    // True when `task` is the current task and its objects are set up in this scene: the only moment its
    // owner's report of success counts.
    bool IsCurrentTask(GuidedTask task) const;
    // True for any index that names no guided task.
    static bool IsFreePlay(int index) { return static_cast<unsigned>(index) > 4u; }

  private:
    // Shows or hides an object, if it is set.
    static void Show(const Ref<SceneObject>& object, bool shown);
    // Hands over the first-PC cash unless this save already had it.
    void GrantFirstPcCash();

    std::string _taskLine;    // the line the current task last showed, for a hint to give way to
    int _setUpIndex = 0;      // the index `Init` last set up
    bool _setUp = false;      // `Init` has run in this scene
    bool _cashGiven = false;  // the first-PC cash went out in this run (a game without a save)
};

}  // namespace lh
