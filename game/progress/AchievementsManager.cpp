// Play time: counting while online, the three marks, and saving the times.
#include "game/progress/AchievementsManager.h"

#include <cmath>
#include <string>

#include "game/progress/TaskManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(AchievementsManager)

namespace {

// The marks, highest first: s since the application started, and the reward task each earns.
struct Mark {
    float seconds;
    int task;
};
constexpr Mark kMarks[] = {{3600.0f, 16}, {1800.0f, 15}, {900.0f, 14}};

}  // namespace

void AchievementsManager::Describe(TypeBuilder<AchievementsManager>& t) {
    t.State("isConnected", &AchievementsManager::isConnected)
        .State("sessionStartTime", &AchievementsManager::sessionStartTime)
        .State("accumulatedSessionTime", &AchievementsManager::accumulatedSessionTime)
        .State("isWatchingAd", &AchievementsManager::isWatchingAd)
        .Field("updateInterval", &AchievementsManager::updateInterval)
        .State("timeSinceLastUpdate", &AchievementsManager::timeSinceLastUpdate)
        .Method("StartWatchingAd", &AchievementsManager::StartWatchingAd)
        .Method("FinishWatchingAd", &AchievementsManager::FinishWatchingAd);
}

AchievementsManager* AchievementsManager::Instance(World& world) {
    if (AchievementsManager* live = instance.Get()) return live;
    if (auto* found = world.FindObjectOfType<AchievementsManager>()) return found;
    SceneObject* object = world.CreateObject("AchievementsManager");
    auto* made = object->AddComponent<AchievementsManager>();
    world.DontDestroyOnLoad(object);
    return made;
}

void AchievementsManager::Awake() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(&GameObject());
        return;
    }
    instance = this;
    SceneObject* root = &GameObject();
    while (root->Parent() != nullptr) root = root->Parent();
    GetWorld().DontDestroyOnLoad(root);
}

void AchievementsManager::Start() {
    if (instance.Get() != this) return;
    if (const SaveStore* store = GameServices::StoreOf(*this)) {
        for (std::string_view key : {SessionStartTimeKey, AccumulatedSessionTimeKey}) {
            if (store->HasKey(key) && store->TypeOf(key) != PrefType::Float)
                LogError("play time: \"" + std::string(key) + "\" is not a number: read as 0");
        }
        if (store->HasKey(SessionStartTimeKey)) sessionStartTime = store->GetFloat(SessionStartTimeKey);
        if (store->HasKey(AccumulatedSessionTimeKey))
            accumulatedSessionTime = store->GetFloat(AccumulatedSessionTimeKey);
    }
    if (!std::isfinite(accumulatedSessionTime) || accumulatedSessionTime < 0.0f) {
        LogError("play time: the saved play time is " + std::to_string(accumulatedSessionTime) +
                 ": counting again from 0");
        accumulatedSessionTime = 0.0f;
    }
    isConnected = Online();
    // The saved start belongs to an earlier run's clock; counting starts now, online or not, so an offline
    // start never takes time off the total.
    sessionStartTime = Now();
}

void AchievementsManager::Update() {
    const bool online = Online();
    // Time spent offline is not play time: coming back online starts a fresh span.
    if (online && !isConnected) sessionStartTime = Now();
    isConnected = online;
    if (!online || isWatchingAd) return;
    timeSinceLastUpdate += GetTime().deltaTime;
    if (timeSinceLastUpdate < updateInterval) return;

    const float now = Now();
    if (now > sessionStartTime) accumulatedSessionTime += now - sessionStartTime;
    sessionStartTime = now;
    timeSinceLastUpdate = 0.0f;

    TaskManager* tasks = TaskManager::i.Get();
    if (tasks == nullptr) return;  // no registry in this scene (the menu)
    for (const Mark& mark : kMarks) {
        if (now >= mark.seconds) {
            tasks->TaskIsComplete(mark.task);
            break;
        }
    }
}

void AchievementsManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void AchievementsManager::OnApplicationQuit() {
    Save();
}

bool AchievementsManager::Online() const {
    const Devices* devices = GetWorld().GetService<Devices>();
    return devices == nullptr || devices->IsInternetReachable();
}

float AchievementsManager::Now() const {
    return static_cast<float>(GetTime().realtimeSinceStartup);
}

void AchievementsManager::Save() {
    if (instance.Get() != this) return;
    SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    store->SetFloat(SessionStartTimeKey, sessionStartTime);
    store->SetFloat(AccumulatedSessionTimeKey, accumulatedSessionTime);
}

}  // namespace lh
