// The daily reward's check at scene start and its claim.
#include "game/progress/DailyReward_Custom.h"

#include <algorithm>
#include <string>

#include "game/state/CashManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(DailyReward_Custom)

namespace {

constexpr std::string_view kDayKey = "DR";
constexpr std::string_view kTimeKey = "DRTime";
constexpr double kDay = 24.0 * 60.0 * 60.0;  // s
constexpr double kGrace = 60.0;              // s after the stored moment before the claim opens

}  // namespace

void DailyReward_Custom::Describe(TypeBuilder<DailyReward_Custom>& t) {
    t.Field("_dailyRewardPanel", &DailyReward_Custom::_dailyRewardPanel)
        .State("Reward", &DailyReward_Custom::Reward)
        .Field("_rewardText", &DailyReward_Custom::_rewardText)
        .State("canCollect", &DailyReward_Custom::canCollect)
        .Method("collectReward", &DailyReward_Custom::collectReward);
}

void DailyReward_Custom::Start() {
    CheckReward();
}

void DailyReward_Custom::CheckReward() {
    canCollect = false;
    SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    if (store->HasKey(kDayKey) && store->TypeOf(kDayKey) != PrefType::Int)
        LogError("daily reward: \"DR\" is not a whole number: the streak starts again at day 1");
    int day = store->GetInt(kDayKey, 0);
    if (day < 0) {
        // A negative day would close the offer for good; no claim can write one.
        LogError("daily reward: \"DR\" holds " + std::to_string(day) + ": the streak starts again at day 1");
        day = 0;
    }
    if (day == 0) {
        OpenOffer(1);
        return;
    }
    const double now = GetTime().wallClock;
    const std::string stored = store->GetString(kTimeKey, "");
    double due = 0.0;
    if (!ParseIsoDateTime(stored, due)) {
        // Only a claim writes the moment again, so an unreadable one would close the offer for good: it is
        // due now, and written again in the form the game writes.
        LogError("daily reward: \"DRTime\" holds \"" + stored + "\", not a date and time: the reward is due");
        due = now - kGrace;
        store->SetString(kTimeKey, FormatIsoDateTime(due));
    }
    const double opens = due + kGrace;
    const int order = opens < now ? -1 : (opens > now ? 1 : 0);
    LogInfo(FormatIsoDateTime(opens) + " -" + std::to_string(order) + "- " + FormatIsoDateTime(now));
    // A day past the last one stays at the last one (and never overflows).
    if (order <= 0) OpenOffer(std::min(day, kLastDay - 1) + 1);
}

void DailyReward_Custom::OpenOffer(int day) {
    canCollect = true;
    if (SceneObject* panel = _dailyRewardPanel.Get()) panel->SetActive(true);
    Reward = day;
    if (Text* line = _rewardText.Get()) line->SetText("CLAIM " + std::to_string(Reward * kCashPerDay));
}

void DailyReward_Custom::collectReward() {
    if (!canCollect) return;
    SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    canCollect = false;
    store->SetInt(kDayKey, Reward);
    const std::string next = FormatIsoDateTime(GetTime().wallClock + kDay);
    store->SetString(kTimeKey, next);
    LogInfo("Time Saved " + next);
    if (CashManager* cash = CashManager::i.Get())
        cash->AddCash(Reward * kCashPerDay, false, CashKind::Reward);
    if (SceneObject* panel = _dailyRewardPanel.Get()) panel->SetActive(false);
}

}  // namespace lh
