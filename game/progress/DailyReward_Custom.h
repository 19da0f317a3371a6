// The daily reward: once a day, 1000 cash times the day of the streak, up to 7000.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// Decides once per scene start whether today's reward is due and, if so, shows its panel. Saved: "DR",
// the day of the streak last claimed (0 or absent before the first claim), and "DRTime", the moment one
// day after that claim as "YYYY-MM-DDTHH:MM:SS". The next claim opens a minute after that moment. The
// streak never resets: from day 7 on every claim pays 7000.
class DailyReward_Custom : public Component {
    LH_COMPONENT(DailyReward_Custom, Component)
  public:
    static constexpr int kCashPerDay = 1000;
    static constexpr int kLastDay = 7;

    Ref<SceneObject> _dailyRewardPanel;  // the daily reward panel
    int Reward = 0;                      // the day of the streak on offer, 1 to 7
    Ref<Text> _rewardText;               // "CLAIM " and the amount
    bool canCollect = false;             // the offer may be taken

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<DailyReward_Custom>& t);
    // Checks whether the reward is due.
    void Start() override;
    // The claim button: takes the reward on offer.
    void collectReward();

  private:
    // Decides whether the offer opens.
    void CheckReward();
    // Opens the offer for a day of the streak.
    void OpenOffer(int day);
};

}  // namespace lh
