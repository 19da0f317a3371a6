// The main menu's intro, character browser entry and loading screen.
#include "game/ui/MainMenu.h"

#include "game/characters/PlayerSelection.h"
#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "platform/anim/SpriteAnimationPlayer.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(MainMenu)

void MainMenu::Describe(TypeBuilder<MainMenu>& t) {
    using C = MainMenu;
    t.Field("_menu", &C::_menu)
        .Field("_PlayerSelection", &C::_PlayerSelection)
        .Field("_loadingScreen", &C::_loadingScreen)
        .Field("_mainMenuAnimButton", &C::_mainMenuAnimButton)
        .Field("_cash", &C::_cash)
        .Field("_mainMenuAnim", &C::_mainMenuAnim)
        .Field("rateUsUrl", &C::rateUsUrl)
        .State("loading", &C::loading)
        .Method("IntroAnimationComplete", &C::IntroAnimationComplete)
        .Method("Play", &C::Play)
        .Method("EnablePlayer", &C::EnablePlayer)
        .Method("LoadGamePlay", &C::LoadGamePlay)
        .Method("RateUs", &C::RateUs)
        .Method("LoadScenAsa", &C::LoadScenAsa);
}

void MainMenu::Start() {
    if (AdsManger* ads = AdsManger::instance.Get()) ads->ShowAdAppOPne();
    if (SpriteAnimationPlayer* intro = _mainMenuAnim.Get()) intro->PlayOnce(0, "animation");
    Invoke("IntroAnimationComplete", kIntroLength);
    // A pause left over from the gameplay scene must not hold the menu's timers.
    GetWorld().GetTime().timeScale = 1.0f;
}

void MainMenu::IntroAnimationComplete() {
    if (SceneObject* controls = _mainMenuAnimButton.Get()) controls->SetActive(true);
    if (Text* cash = _cash.Get()) {
        const CashManager* ledger = CashManager::i.Get();
        cash->SetText(std::to_string(ledger != nullptr ? ledger->_currentCash : 0));
    }
}

void MainMenu::Play() {
    if (AdsManger* ads = AdsManger::instance.Get()) ads->ShowInter();
    if (SceneObject* menu = _menu.Get()) menu->SetActive(false);
    if (SceneObject* browser = _PlayerSelection.Get()) browser->SetActive(true);
    Invoke("EnablePlayer", kBrowserDelay);
}

void MainMenu::EnablePlayer() {
    if (auto* browser = GetComponent<PlayerSelection>()) browser->EnableCharacter();
}

void MainMenu::LoadGamePlay() {
    if (loading) return;
    loading = true;
    if (SceneObject* screen = _loadingScreen.Get()) screen->SetActive(true);
    StartCoroutine("LoadScenAsa");
    if (AdsManger* ads = AdsManger::instance.Get()) {
        if (ads->IfAdmobInterAvalible()) ads->ShowInter();
        ads->ShowMediumBanner();
    }
}

void MainMenu::RateUs() {
    if (auto* devices = GetWorld().GetService<Devices>(); devices != nullptr && !devices->OpenUrl(rateUsUrl))
        LogError("main menu: the store page could not be opened");
}

Routine MainMenu::LoadScenAsa() {
    co_await NextFrame();
    auto* scenes = GetWorld().GetService<SceneManager>();
    if (scenes == nullptr) co_return;
    std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync("GamePlay");
    load->allowSceneActivation = false;
    co_await WaitForSeconds(kHold);
    if (AdsManger* ads = AdsManger::instance.Get()) ads->HideMediumBanner(true);
    load->allowSceneActivation = true;
}

}  // namespace lh
