// What the bot does at the title menu (a headless run without a script, or the desktop's autoplay): it
// presses through it like a player.
#pragma once

#include <string>
#include <vector>

namespace lh {

class InputLayer;
class Session;
class World;

// Presses the main menu's buttons in order as each one comes up: Play once the intro has shown the
// controls, then Start once the character browser is open, each after a short look. A button is known
// by what it calls (a method of the menu's MainMenu component), not by where the scene puts it.
class MenuPilot {
  public:
    static constexpr double kLook = 1.5;  // s of game time a button is up before it is pressed

    // Looks at the scene after a frame; presses the next button, through the player's inputs, when it has
    // been up long enough.
    void Step(World& world, InputLayer& inputs);
    // True once every button has been pressed.
    bool Done() const { return _next >= _steps.size(); }
    // True while the scene is the title menu (it holds the menu's component).
    static bool InMenu(Session& session);
    // True while a full-screen ad covers the game: a player can only wait it out.
    static bool AdCovers(World& world);

  private:
    struct PressStep {
        std::string type;    // the component the button calls
        std::string method;  // the method it calls
    };
    std::vector<PressStep> _steps{{"MainMenu", "Play"}, {"MainMenu", "LoadGamePlay"}};
    std::size_t _next = 0;      // the first step not pressed yet
    std::size_t _watching = 0;  // the step whose button is up now
    double _shownSince = -1.0;  // game time that button was first seen up; negative while none is up
    bool _pressedUp = false;    // the button watched has been pressed and is still up
};

}  // namespace lh
