// The main menu: its intro, the player's cash, the way into the character browser and the loading
// screen in front of the gameplay scene.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class SpriteAnimationPlayer;
class Text;

// Plays the intro and brings in the controls and the cash 3.1 seconds later. Play opens the character
// browser (the PlayerSelection on the same object); starting the game shows the loading screen and the
// banners and loads the gameplay scene in the background, letting it in after 8 seconds. A second start
// while loading does nothing. The ad calls are skipped when the run has no ad manager.
class MainMenu : public Component {
    LH_COMPONENT(MainMenu, Component)
  public:
    static constexpr float kIntroLength = 3.1f;   // s the intro plays before the controls come in
    static constexpr float kBrowserDelay = 1.0f;  // s after Play before the selected character appears
    static constexpr double kHold = 8.0;          // s of game time the loading screen stays up at least

    Ref<SceneObject> _menu;                    // the main menu panel
    Ref<SceneObject> _PlayerSelection;         // the character browser's panel
    Ref<SceneObject> _loadingScreen;           // shown while the gameplay scene loads
    Ref<SceneObject> _mainMenuAnimButton;      // the controls that come in after the intro
    Ref<Text> _cash;                           // the player's cash
    Ref<SpriteAnimationPlayer> _mainMenuAnim;  // the intro animation
    std::string rateUsUrl = "https://lanhouse.example/store/lanhouse";  // the game's own store page
    bool loading = false;  // the gameplay scene's load has been started

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<MainMenu>& t);
    // The app-open ad, the intro, and game time running again.
    void Start() override;

    // The intro is over: the controls and the cash come in.
    void IntroAnimationComplete();
    // The play button: the character browser.
    void Play();
    // Brings up the selected character in the browser.
    void EnablePlayer();
    // The start button: the loading screen and the gameplay scene's load, once.
    void LoadGamePlay();
    // The rate button: the game's own store page.
    void RateUs();
    // Loads the gameplay scene held back for kHold seconds, then lets it in.
    Routine LoadScenAsa();
};

}  // namespace lh
