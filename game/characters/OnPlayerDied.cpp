// The player's death and respawn.
#include "game/characters/OnPlayerDied.h"

#include <string>

#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/SceneManager.h"

namespace lh {

// Links the player's death to the UI hub's died panel, and the hub's respawn button to a reload of
// the gameplay scene. Update finds the player and hooks its listeners, while ResPawn reaches
// FixPlayer either directly after a cash payment or later through a rewarded video's completion.
// The flags onRespawning and _videoAsked keep repeated presses from paying twice or queuing a
// second completion.
LH_DEFINE_COMPONENT(OnPlayerDied)

void OnPlayerDied::Describe(TypeBuilder<OnPlayerDied>& t) {
    t.State("onRespawning", &OnPlayerDied::onRespawning)
        .Method("OnPlayerDiedM", &OnPlayerDied::OnPlayerDiedM)
        .Method("ResPawn", &OnPlayerDied::ResPawn)
        .Method("FixPlayer", &OnPlayerDied::FixPlayer)
        .Method("ShowActionButtonState", &OnPlayerDied::ShowActionButtonState);
}

void OnPlayerDied::OnEnable() {
    if (UIManager* hub = UIManager::i.Get()) hub->respawnPlayer.Register(this, [this] { ResPawn(); });
}

void OnPlayerDied::OnDisable() {
    if (UIManager* hub = UIManager::i.Get()) hub->respawnPlayer.Unregister(this);
}

void OnPlayerDied::Update() {
    // Holding a controller ends the search, so the listeners below are added once per player and
    // not on every frame. Until one is found, each frame tries again.
    if (_watchedPlayer) return;
    SceneObject* player = GetWorld().FindWithTag("Player");
    auto* controller = player != nullptr ? player->GetComponent<ThirdPersonController>() : nullptr;
    if (controller == nullptr) return;
    _watchedPlayer = controller;
    controller->AddDeadListener([self = Ref<OnPlayerDied>(this)] {
        if (OnPlayerDied* handler = self.Get()) handler->OnPlayerDiedM();
    });
    controller->AddActionAreaListener([self = Ref<OnPlayerDied>(this)](bool inside) {
        if (OnPlayerDied* handler = self.Get()) handler->ShowActionButtonState(inside);
    });
}

void OnPlayerDied::OnPlayerDiedM() {
    UIManager* ui = UIManager::i.Get();
    if (ui == nullptr) return;
    if (SceneObject* panel = ui->_showPlayerDiedPanel.Get()) panel->SetActive(true);
}

void OnPlayerDied::ResPawn() {
    if (onRespawning) return;
    // Set before any payment, so a second press returns at the check above and cannot take another
    // 500. The cash path leaves it set because the scene is about to be reloaded.
    onRespawning = true;
    CashManager* cash = CashManager::i.Get();
    if (cash != nullptr && cash->CanMakePurchase(kRespawnPrice)) {
        cash->AddCash(-kRespawnPrice, false, CashKind::Fee);
        FixPlayer();
        return;
    }
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) {
        GetWorld().GetLog().Error("Respawn: no ad manager for a respawn video");
        onRespawning = false;
        return;
    }
    // With no video ready the request would only wait; leave the button live so the player can try
    // again once one has loaded (or leave through the panel's main-menu button). One completion at a
    // time waits at the ad manager, so several presses never respawn several times.
    const bool ready = ads->IfAnyRewardAvalible();
    if (_videoAsked) {
        // Asks again without a completion, because the FixPlayer bound by the first request is
        // still waiting.
        ads->ShowReward();
    } else {
        // Set before the request, so that a completion run inside ShowReward could clear it in
        // FixPlayer without being overwritten here.
        _videoAsked = true;
        ads->ShowReward(AdCallback::Bind(*this, &OnPlayerDied::FixPlayer));
    }
    if (!ready) onRespawning = false;
}

void OnPlayerDied::FixPlayer() {
    _videoAsked = false;
    if (AdsManger* ads = AdsManger::instance.Get()) {
        if (ads->IfAnyInterAvalible()) ads->ShowInter();
    }
    if (auto* scenes = GetWorld().GetService<SceneManager>()) scenes->LoadScene("GamePlay");
}

void OnPlayerDied::ShowActionButtonState(bool state) {
    GetWorld().GetLog().Info(state ? "Setting stateTrue" : "Setting stateFalse");
    if (UIManager* ui = UIManager::i.Get()) ui->showControllerActionButton(state);
}

}  // namespace lh
