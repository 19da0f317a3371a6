// The task chain: setting up each guided task, closing it, free play and the task banner.
#include "game/progress/LevelManager.h"

#include <climits>
#include <string>

#include "game/progress/TaskManager.h"
#include "game/services/AdsManger.h"
#include "game/services/GameAnalytics_Custom.h"
#include "game/state/CashManager.h"
#include "game/state/GameKeys.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

// Walks the player through the guided tasks by one index that lives both in the save and in
// memory. `Start` calls `Init`, which reloads the index, switches the scene objects for it and
// writes the banner line. `LevelComplete` raises and stores the index but sets nothing up, so
// `Init` has to run again before the next task can be reported as done. The banner has two layers:
// the remembered task line, and a passing hint written over it until `EndHint` puts the task line
// back.
LH_DEFINE_COMPONENT(LevelManager)

namespace {

// The banner's line for each guided task, by index; the cleaning line ends with a blank.
constexpr std::string_view kTaskTexts[] = {
    "Get in to your cafe",
    "Cafe is so dirty! , Clean it ",
    "Interact with the tablet to renovate cafe",
    "Electricity is not working you might need some skill to fix it Follow Indicator",
    "Buy Pc from standing on any PC point in Cafe Follow the indicator",
};
constexpr std::string_view kFreePlayText =
    "Keep your Customer Happy, Upgrade Cafe, Buy PC, Interact With People in City & More";

constexpr float kReviewDelay = 3.0f;      // s after the wiring task is set up
constexpr float kFreePlayAdDelay = 1.0f;  // s after free play is set up

const char* TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "unknown";
}

}  // namespace

// `Init` schedules "AskForReview" and "startAd" by name, so those strings and the entries here
// must be changed together.
void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("_task1", &LevelManager::_task1)
        .Field("_task2", &LevelManager::_task2)
        .Field("_task3", &LevelManager::_task3)
        .Field("_task4", &LevelManager::_task4)
        .Field("_task5", &LevelManager::_task5)
        .Field("_task3foot", &LevelManager::_task3foot)
        .Field("_task4foot", &LevelManager::_task4foot)
        .Field("_task5foot", &LevelManager::_task5foot)
        .Field("_otherTask", &LevelManager::_otherTask)
        .Field("_extraTask", &LevelManager::_extraTask)
        .Field("_pcScrrenButton", &LevelManager::_pcScrrenButton)
        .State("_currentTaskIndex", &LevelManager::_currentTaskIndex)
        .Field("_indicatorCafe", &LevelManager::_indicatorCafe)
        .Field("_rateUsPanel", &LevelManager::_rateUsPanel)
        .Field("_taskText", &LevelManager::_taskText)
        .State("aDloadingStart", &LevelManager::aDloadingStart)
        .Field("rateUsAddress", &LevelManager::rateUsAddress)
        .Method("Init", &LevelManager::Init)
        .Method("GetCurrentTask", &LevelManager::GetCurrentTask)
        .Method("ShowTask", &LevelManager::ShowTask)
        .Method("HideTask", &LevelManager::HideTask)
        .Method("LevelComplete", &LevelManager::LevelComplete)
        .Method("startAd", &LevelManager::startAd)
        .Method("AskForReview", &LevelManager::AskForReview)
        .Method("RateUs", &LevelManager::RateUs)
        .Method("CheckForCafe", &LevelManager::CheckForCafe);
}

void LevelManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void LevelManager::Start() {
    // A duplicate that lost in `Awake` must not touch the save or set up objects.
    if (i.Get() != this) return;
    // With this mark stored, `CheckForCafe` leaves the index alone.
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_Cafe, 1);
    Init();
}

void LevelManager::Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void LevelManager::Init() {
    GetCurrentTask();
    Show(_pcScrrenButton, false);
    const int index = _currentTaskIndex;
    // Every free-play index is folded into -1 and takes the default branch: 4 stays 4, while 7 and
    // -3 both become -1.
    switch (IsFreePlay(index) ? -1 : index) {
        case 0:
            ShowTask(kTaskTexts[0]);
            Show(_task1, true);
            Show(_indicatorCafe, false);
            break;
        case 1:
            ShowTask(kTaskTexts[1]);
            Show(_task2, true);
            break;
        case 2:
            ShowTask(kTaskTexts[2]);
            Show(_task3, true);
            break;
        case 3:
            Invoke("AskForReview", kReviewDelay);
            ShowTask(kTaskTexts[3]);
            Show(_task4, true);
            // Completing the tablet task hides only its footprints, so its objects are put away
            // here, when the next task is set up.
            Show(_task3, false);
            Show(_task3foot, false);
            if (AdsManger* ads = AdsManger::instance.Get()) ads->RequstAnInter(-1);
            // Remembered so that `startAd` does not ask for a second interstitial if free play is
            // reached with this same component. A scene that starts in free play leaves it false,
            // and `startAd` then asks itself.
            aDloadingStart = true;
            break;
        case 4:
            ShowTask(kTaskTexts[4]);
            GrantFirstPcCash();
            Show(_task5, true);
            // `LevelComplete` hides nothing for the wiring task, so its objects and footprints are
            // cleared here.
            Show(_task4, false);
            Show(_task4foot, false);
            break;
        default:
            // The wiring set-up hid the tablet's objects; free play needs them back alongside the
            // PC points.
            Show(_task3, true);
            Show(_task5, true);
            Show(_otherTask, true);
            Show(_pcScrrenButton, true);
            Show(_extraTask, true);
            Show(_task3foot, false);
            Show(_task4foot, false);
            Show(_task5foot, false);
            Show(_indicatorCafe, false);
            ShowTask(kFreePlayText);
            Invoke("startAd", kFreePlayAdDelay);
            break;
    }
    // Recorded after the objects are switched, from the index this run used. `IsCurrentTask`
    // compares it with the live index, which `LevelComplete` can move ahead.
    _setUpIndex = index;
    _setUp = true;
    LogInfo("task indes " + std::to_string(index));
    if (AdsManger* ads = AdsManger::instance.Get()) ads->ShowBanner();
}

void LevelManager::GrantFirstPcCash() {
    // The set-up runs again at every scene start while this task is current; the cash must not, or a
    // restart would print money.
    SaveStore* store = GameServices::StoreOf(*this);
    // With a save the stored mark alone decides; without one the flag in memory does, and it lasts
    // only as long as this component. The first set-up reads 0, stores 1 and adds 2000; the next
    // reads 1 and returns.
    if (store != nullptr ? store->GetInt(GameKeys::Key_FirstPcCash, 0) == 1 : _cashGiven) return;
    if (store != nullptr) store->SetInt(GameKeys::Key_FirstPcCash, 1);
    _cashGiven = true;
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(kFirstPcCash, false, CashKind::Reward);
}

void LevelManager::GetCurrentTask() {
    // Without a save the index in memory stands, so a task completed in this scene still leads to
    // the next one when `Init` runs.
    if (const SaveStore* store = GameServices::StoreOf(*this)) {
        const auto type = store->TypeOf(GameKeys::Key_TaskIndex);
        // A missing key is the normal state of a new game: it raises no error and the index
        // becomes 0.
        if (type && *type != PrefType::Int) {
            LogError("task chain: the saved task index is a " + std::string(TypeName(*type)) +
                     ", not a whole number: starting from the first task");
        }
        _currentTaskIndex = store->GetInt(GameKeys::Key_TaskIndex, 0);
    }
    if (GameAnalytics_Custom* events = GameAnalytics_Custom::instance.Get())
        events->LevelStart(_currentTaskIndex, "");
}

void LevelManager::ShowTask(std::string_view text) {
    // The line is kept even when no text object is set, and before it is shown, because `EndHint`
    // falls back on it.
    if (_taskLine != text) _taskLine.assign(text);
    ShowHint(text);
}

void LevelManager::EndHint(std::string_view text) {
    const Text* line = _taskText.Get();
    // Only the hint now on display can be ended. If the fire hint has replaced the collect hint,
    // ending the collect hint does nothing, and ending the fire hint brings back the task line,
    // not the collect hint. Ending the task line itself changes nothing.
    if (line == nullptr || line->text != text || text == _taskLine) return;
    if (_taskLine.empty()) {
        HideTask();
    } else {
        ShowHint(_taskLine);
    }
}

void LevelManager::ShowHint(std::string_view text) {
    Text* line = _taskText.Get();
    if (line == nullptr) return;
    if (SceneObject* banner = line->GameObject().Parent()) banner->SetActive(true);
    // Written in place: the same hint shown again and again reuses the line's storage.
    if (line->text != text) line->text.assign(text);
    // The live index counts here, so a hint shown after the wiring task is completed already gets
    // size 26, before `Init` sets up the first-PC task.
    if (_currentTaskIndex >= 4) line->fontSize = kLateTaskFontSize;
}

void LevelManager::HideTask() {
    // Forgetting the line first means that a hint shown later hides the banner when it ends,
    // instead of reviving a closed task's text.
    _taskLine.clear();
    Text* line = _taskText.Get();
    if (line == nullptr) return;
    if (SceneObject* banner = line->GameObject().Parent()) banner->SetActive(false);
}

void LevelManager::LevelComplete() {
    const int index = _currentTaskIndex;
    // Tasks 0 to 3 have a reward mark under their own index. The first-PC task (4) and free play
    // skip this block and only report the pass and count up.
    if (!IsFreePlay(index) && index < 4) {
        if (index == 0) {
            Show(_task1, false);
            Show(_indicatorCafe, false);
        } else if (index == 1) {
            Show(_task2, false);
        } else if (index == 2) {
            // The tablet's objects stay visible until the wiring task is set up.
            Show(_task3foot, false);
        }
        if (auto* tasks = GetWorld().FindObjectOfType<TaskManager>()) tasks->TaskIsComplete(index);
    }
    if (GameAnalytics_Custom* events = GameAnalytics_Custom::instance.Get()) events->LevelPass(index, "");
    // Free play counts one level per interstitial attempt for as long as the game is played; the count
    // stops at the top of the range rather than wrapping into the guided tasks.
    if (index != INT_MAX) _currentTaskIndex = index + 1;
    // Stored at once because `GetCurrentTask` reloads the index from the save: without this,
    // `Init` would set up the finished task again. Quitting before the next set-up also resumes at
    // the new task.
    if (SaveStore* store = GameServices::StoreOf(*this))
        store->SetInt(GameKeys::Key_TaskIndex, _currentTaskIndex);
}

void LevelManager::startAd() {
    // The pacing starts even when the request below is skipped.
    if (UIManager* ui = UIManager::i.Get()) ui->StartAdInvoke();
    if (aDloadingStart) return;
    if (AdsManger* ads = AdsManger::instance.Get()) ads->RequstAnInter(-1);
}

void LevelManager::AskForReview() {
    Show(_rateUsPanel, true);
}

void LevelManager::RateUs() {
    // Hidden before the address is checked, so the prompt closes even when there is no page to
    // open.
    Show(_rateUsPanel, false);
    if (rateUsAddress.empty()) {
        LogError("task chain: no store address to rate the game at");
        return;
    }
    if (Devices* devices = GetWorld().GetService<Devices>()) devices->OpenUrl(rateUsAddress);
}

void LevelManager::CheckForCafe() {
    const SaveStore* store = GameServices::StoreOf(*this);
    const int cafe = store != nullptr ? store->GetInt(GameKeys::Key_Cafe, 0) : 0;
    // A missing save counts as no cafe. The -1 stays in memory, so the next `GetCurrentTask` with
    // a save replaces it with the stored index.
    if (cafe == 0 && _currentTaskIndex != -1) _currentTaskIndex = -1;
}

bool LevelManager::IsCurrentTask(GuidedTask task) const {
    const int index = static_cast<int>(task);
    // Both indices start at 0, so without `_setUp` the first task would count as current before
    // `Init` had run. After the tablet task completes, the live index is 3 and the set-up index 2,
    // so neither task matches until `Init` runs.
    return _setUp && _currentTaskIndex == index && _setUpIndex == index;
}

}  // namespace lh
