// The fight club: paid tournaments against pooled opponents in the ring.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;
class ThirdPersonController;

// Three tournaments; tournament i costs (i + 1) × the base fee and pays twice its fee when the opponent
// is beaten. One fight at a time: the fee is paid up front, the opponent comes out of the object pool at
// the fight position and goes for the player; the fight is won when the opponent dies, lost when the
// player dies or leaves the ring. Two seconds after the end the opponent goes back to the pool.
//
// It lives on the UI hub's object; the hub asks `tournmentStarted` before a timed interstitial.
class FightClub : public Component {
    LH_COMPONENT(FightClub, Component)
  public:
    // How many tournaments the panel offers.
    static constexpr int kTournaments = 3;

    Ref<SceneObject> _winPanel;                 // shown when the player wins
    Ref<SceneObject> _lossePanel;               // shown when the player loses
    Ref<SceneObject> _fightPanel;               // offers the three tournaments
    Ref<SceneObject> _figthingTrigger;          // the spot that opens the fight panel; hidden during a fight
    Ref<Text> _winingMoney;                     // the amount won
    int currentTournment = 0;                   // the tournament being (or last) fought, 0..2
    int currentTournmentPrice = 2000;           // base fee, cash
    bool tournmentStarted = false;              // a fight is running
    Ref<SceneObject> _aiFightiPositon;          // where (and facing where) the opponent is placed
    std::vector<Ref<SceneObject>> _fighitngAI;  // each tournament's opponent template, in order
    Ref<SceneObject> _spawnedFighter;           // the opponent of the running or last fight

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<FightClub>& t);
    // Tells the UI hub whether a fight runs.
    void OnEnable() override;
    // Takes that back from the hub.
    void OnDisable() override;
    // Listens for the player's death once a player is there (it is spawned after the scene loads).
    void Update() override;

    // A fight panel button: pays tournament `index`'s fee and starts the fight, or opens the shop panel
    // when the cash is short. Ignored while a fight runs.
    void StartTournment(int index);
    // The player died: a running fight is lost.
    void OnPlayerDie();
    // The opponent died: a running fight is won.
    void onFightingAiDie();
    // The player crossed the ring's boundary: a running fight is lost, the fee kept.
    void OnPlayerLeaveClub();
    // The fee of a tournament, cash.
    int FeeOf(int index) const { return (index + 1) * currentTournmentPrice; }
    // What winning a tournament pays, cash.
    int WinningsOf(int index) const { return (2 * index + 2) * currentTournmentPrice; }

  private:
    // Back to idle: the spot shows again and the ended fight's opponent leaves 2 s later.
    void EndFight();
    // Gives the opponent of the oldest ended fight back to the pool.
    void DisableAiPlayer();

    Ref<ThirdPersonController> _watchedPlayer;    // the player whose death this club listens to
    std::deque<Ref<SceneObject>> _endedFighters;  // opponents of ended fights, waiting to go back
};

}  // namespace lh
