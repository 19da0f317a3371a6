// Entering, winning and losing tournaments.
#include "game/characters/FightClub.h"

#include <string>

#include "game/progress/TaskManager.h"
#include "game/state/CashManager.h"
#include "game/state/VfxManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/ui/Text.h"

namespace lh {

// Runs one paid tournament at a time, from the fee to the prize or the loss. StartTournment checks
// the request, takes the fee and places an opponent from the pool. The fight ends through
// onFightingAiDie, OnPlayerDie or OnPlayerLeaveClub, which all finish in EndFight.
// tournmentStarted is the shared guard: it blocks a second start and makes an ending that arrives
// after the fight is over do nothing. Beaten opponents wait in _endedFighters until
// DisableAiPlayer gives them back to the pool.
LH_DEFINE_COMPONENT(FightClub)

namespace {
// The reward task a won tournament marks.
constexpr int kFightWonTask = 10;
// Seconds after a fight's end before its opponent goes back to the pool.
constexpr float kReturnDelay = 2.0f;
// Health a tournament's opponent is given on top of being brought back.
constexpr float kOpponentHealth = 100.0f;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void FightClub::Describe(TypeBuilder<FightClub>& t) {
    t.Field("_winPanel", &FightClub::_winPanel)
        .Field("_lossePanel", &FightClub::_lossePanel)
        .Field("_fightPanel", &FightClub::_fightPanel)
        .Field("_figthingTrigger", &FightClub::_figthingTrigger)
        .Field("_winingMoney", &FightClub::_winingMoney)
        .State("currentTournment", &FightClub::currentTournment)
        .Field("currentTournmentPrice", &FightClub::currentTournmentPrice)
        .State("tournmentStarted", &FightClub::tournmentStarted)
        .Field("_aiFightiPositon", &FightClub::_aiFightiPositon)
        .Field("_fighitngAI", &FightClub::_fighitngAI)
        .State("_spawnedFighter", &FightClub::_spawnedFighter)
        .Method("StartTournment", &FightClub::StartTournment)
        .Method("OnPlayerDie", &FightClub::OnPlayerDie)
        .Method("onFightingAiDie", &FightClub::onFightingAiDie)
        .Method("OnPlayerLeaveClub", &FightClub::OnPlayerLeaveClub)
        .Method("FeeOf", &FightClub::FeeOf)
        .Method("WinningsOf", &FightClub::WinningsOf)
        .Method("DisableAiPlayer", &FightClub::DisableAiPlayer);
}

void FightClub::OnEnable() {
    if (UIManager* ui = UIManager::i.Get()) {
        // Lets the UI hub ask whether a fight is running without holding the club itself. The Ref
        // is checked on each call, so a club that is gone answers false.
        ui->SetTournamentCheck([self = Ref<FightClub>(this)] {
            const FightClub* club = self.Get();
            return club != nullptr && club->tournmentStarted;
        });
    }
}

void FightClub::OnDisable() {
    // Takes the check back, so the hub does not go on asking a disabled club.
    if (UIManager* ui = UIManager::i.Get()) ui->SetTournamentCheck(nullptr);
}

void FightClub::Update() {
    // The player character is spawned at run time and may not exist on the first frames, so the
    // search repeats until a controller turns up. Remembering it keeps the listener from being
    // added again every frame.
    if (_watchedPlayer) return;
    SceneObject* player = GetWorld().FindWithTag("Player");
    auto* controller = player != nullptr ? player->GetComponent<ThirdPersonController>() : nullptr;
    if (controller == nullptr) return;
    _watchedPlayer = controller;
    // The listener stays on the controller between fights, so it also hears deaths outside a
    // tournament; OnPlayerDie ignores those through tournmentStarted.
    controller->AddDeadListener([self = Ref<FightClub>(this)] {
        if (FightClub* club = self.Get()) club->OnPlayerDie();
    });
}

void FightClub::StartTournment(int index) {
    Log& log = GetWorld().GetLog();
    if (tournmentStarted) {
        // A second start would change what the running fight pays.
        log.Info("Fight club: a fight is running; tournament " + std::to_string(index) + " not started");
        return;
    }
    // This and the checks below come before the fee is taken, so a start they refuse leaves the
    // cash and the panels untouched.
    if (index < 0 || index >= kTournaments) return;
    // The list set in the scene may be shorter than kTournaments or have an empty entry, so both
    // are ruled out before the entry is used further down.
    if (index >= static_cast<int>(_fighitngAI.size()) || !_fighitngAI[static_cast<size_t>(index)]) {
        log.Error("Fight club: no opponent for tournament " + std::to_string(index));
        return;
    }
    CashManager* cash = CashManager::i.Get();
    if (cash == nullptr) return;
    const int fee = FeeOf(index);
    // Cash equal to the fee is enough: a fee of 500 passes with 500 and is refused with 499.
    if (cash->_currentCash < fee) {
        if (UIManager* ui = UIManager::i.Get()) ui->ShowLowBallance();
        return;
    }
    cash->AddCash(-fee, false, CashKind::Fee);
    // Kept for the end of the fight, when onFightingAiDie works out the winnings from it.
    currentTournment = index;
    Show(_figthingTrigger, false);
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayTournmentStartSound();
    Show(_fightPanel, false);
    tournmentStarted = true;

    SceneObject* spot = _aiFightiPositon.Get();
    // Without a fighting spot the opponent appears at the club object's own position, with no
    // rotation.
    const Vector3 position = spot != nullptr ? spot->Position() : GameObject().Position();
    const Quaternion rotation = spot != nullptr ? spot->Rotation() : IdentityRotation();
    auto* pool = GetWorld().GetService<ObjectPool>();
    SceneObject* fighter = pool != nullptr
                               ? pool->Take(_fighitngAI[static_cast<size_t>(index)].Get(), position, rotation)
                               : nullptr;
    _spawnedFighter = fighter;
    if (fighter == nullptr) {
        log.Error("Fight club: the opponent of tournament " + std::to_string(index) + " could not be placed");
        return;
    }
    if (auto* ai = fighter->GetComponent<MeleeAI>()) {
        // A pooled opponent beaten before is still dead: bring it back first, or the health added
        // below would not take and the fight could never be won.
        ai->ResetDead();
        ai->AddHealth(kOpponentHealth);
        ai->TargetPlayer();
    }
}

// Pays out once per fight: EndFight clears tournmentStarted, so a second death report returns at
// the guard. The winnings are worked out once, so the panel and the cash show the same amount.
void FightClub::onFightingAiDie() {
    if (!tournmentStarted) return;
    const int winnings = WinningsOf(currentTournment);
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlayWiningEffect();
    Show(_winPanel, true);
    if (Text* text = _winingMoney.Get()) text->SetText(std::to_string(winnings));
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(winnings, false, CashKind::Prize);
    if (TaskManager* tasks = TaskManager::i.Get()) tasks->TaskIsComplete(kFightWonTask);
    EndFight();
}

void FightClub::OnPlayerDie() {
    if (!tournmentStarted) return;
    Show(_lossePanel, true);
    EndFight();
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySFXofWrong();
}

// Leaving counts as a loss, with the same panel and sound as dying. The fee taken at the start is
// not returned.
void FightClub::OnPlayerLeaveClub() {
    if (!tournmentStarted) return;
    if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySFXofWrong();
    Show(_lossePanel, true);
    EndFight();
}

// Common end of a fight, won or lost. It reopens the trigger, clears the guard so that a new
// tournament can start at once, and leaves the opponent in place for kReturnDelay seconds.
void FightClub::EndFight() {
    Show(_figthingTrigger, true);
    tournmentStarted = false;
    // Remember whom this fight's return is for: a fight started within the 2 s has its own opponent.
    _endedFighters.push_back(_spawnedFighter);
    // Clears the opponent's target, since it stays in the scene until the delay ends.
    if (auto* ai = _spawnedFighter ? _spawnedFighter->GetComponent<MeleeAI>() : nullptr)
        ai->SetCurrentTarget(nullptr);
    Invoke("DisableAiPlayer", kReturnDelay);
}

// Handles one ended fight per call, oldest first. As every delay is the same 2 s, calls arrive in
// the order the fights ended: with ends at 0 s and 1.5 s, the first opponent goes back at 2 s and
// the second at 3.5 s. An opponent that no longer exists is just dropped from the queue.
void FightClub::DisableAiPlayer() {
    if (_endedFighters.empty()) return;
    const Ref<SceneObject> fighter = _endedFighters.front();
    _endedFighters.pop_front();
    if (SceneObject* f = fighter.Get()) {
        if (auto* pool = GetWorld().GetService<ObjectPool>()) pool->Give(f);
    }
}

}  // namespace lh
