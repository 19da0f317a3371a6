// A bot that plays the game the way a good player would, through the player's own inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/input/PlayerInput.h"

namespace lh {

class Image;
class InputLayer;
class SceneObject;
class Session;

// Plays a save from its first day: the guided start (the daily reward, the take-over, the chores, the
// tablet, the wiring board, the first PC and the task rewards), then free play: stations bought and
// priced as cash allows, the door opened, payments collected, fires put out, the cash robot bought, the
// cafe decorated and enlarged, rewards claimed, and, when the cafe can spare it, townspeople's errands:
// a lost thing fetched, or a puzzle played on its panel (a sequence of lit buttons remembered as it
// plays and repeated, the numbers 1 to 12 pressed in order as the grid shows them). Once the cafe runs
// itself it fights the rookie at the fight club, once; stations found closed are opened again.
//
// It reads only what a player sees (which panels and buttons are up, the texts on screen, where things
// stand in the world, the cash counter) and acts only through the InputLayer: walking, clicks, the
// shared buttons, held keys and the pointer. Its choices are a list of goals, first wanted first; each
// goal is a short plan of steps (walk there, press that, wait for this) run one step at a time. A step
// that can't be done drops its plan, and the goal rests a while before it is tried again.
class Autoplay {
  public:
    // The session and the layer must outlive the bot. The seed makes its choices repeatable.
    Autoplay(Session& session, InputLayer& inputs, std::uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the screen and gives this frame's inputs; call between frames, before the step.
    void Tick();
    // Forgets the plan under way and lets go of the character, for handing control to the player.
    void Release();

    // The goal being played ("" while none is), and how many plans have run to their end.
    const std::string& Doing() const { return _doing; }
    int PlansDone() const { return _plansDone; }

    struct Step;
    struct Goal;

  private:
    // What the player sees.
    SceneObject* Seen(const std::string& path) const;
    bool CanPress(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    // The digits of a text the player sees, as one number (0 for none).
    int NumberIn(const std::string& path) const;
    int Cash() const;
    // Presses an entry's Buy only when the price it shows is covered by the cash counter.
    Step BuyIfCovered(const std::string& entry);
    Vector3 PlayerAt() const;
    double Now() const;
    // True while the customer at the path moves with the sneaking walk of one leaving unpaid.
    bool Sneaking(const std::string& path) const;
    // True when the health or stamina bar ("Health", "Stamina") shows less than 40 % of its top.
    bool Low(const std::string& vital) const;
    // A customer running off unpaid, or "" for none.
    std::string Runner() const;
    // The thing an accepted errand asks for, shown somewhere in the town, or "" for none.
    std::string ErrandItem() const;
    // The nearest townsperson still about whom the bot has not given up on, or "".
    std::string Townsperson() const;
    // A puzzle panel of an accepted errand that is up, or "" for none.
    std::string PuzzleShown() const;
    // True while the image at the path is drawn (a cover over a puzzle's buttons, say).
    bool Drawn(const std::string& path) const;
    // The image at the path, when it is drawn; null otherwise.
    const Image* ShownImage(const std::string& path) const;
    // A station's place with no parts yet; every place with some; a station built but standing closed.
    bool EmptyPlace(int k) const;
    bool EveryPlaceBuilt() const;
    bool StandsClosed(int k) const;
    // True while the puzzle's panel is up with neither its retry nor its complete panel on it, and its
    // buttons covered (`covered`) or open to presses.
    bool Unsolved(const std::string& puzzle, bool covered) const;
    // True while the button at the path is painted green (lit, or pressed right).
    bool Green(const std::string& path) const;
    // Watches the memory puzzle's buttons light one after another, as a player keeps them in mind.
    void WatchSequence();
    // True when the player's view shows the object (a point `above` metres over it): in front of the
    // camera, within reading distance, with no wall between.
    bool InView(const SceneObject* sign, float above) const;
    // Something at the cafe that wants the bot (a payment's sign, a runner's, flames), in view now.
    bool CafeCallSeen() const;
    // One more try at someone's errand that came to nothing; after a few the bot gives up on them.
    void ErrandFailed(const std::string& person);
    // The fight club's opponent in the ring, or "" for none.
    std::string Opponent() const;
    // The edit screen's last steps for station k: the bot's price set, then applied, which opens it.
    void PriceAndOpen(int k, std::vector<Step>& steps);
    // The way from one place to another: the fast-travel menu from the travel point nearest the start
    // to the one nearest the end when that saves a long walk; nothing when walking is as quick.
    std::vector<Step> Travel(const Vector3& from, const Vector3& to);

    void AddGoals();
    // Runs the current step; true when it is done (or failed, which drops the plan).
    bool RunStep(Step& step);
    // Ends the plan under way; one that broke off rests its goal a while (one cut short does not).
    void DropPlan(const char* why, bool rest = true);
    std::uint64_t Draw(std::uint64_t below);

    Session& _session;
    InputLayer& _inputs;
    std::uint64_t _random;
    std::vector<Goal> _goals;
    std::vector<Step> _plan;
    std::size_t _next = 0;
    Goal* _current = nullptr;
    std::string _doing;
    int _plansDone = 0;
    double _stepStarted = -1.0;
    bool _walking = false;
    double _nextClaim = 0.0;            // game time of the next look at the task rewards
    bool _doorOpen = false;             // the bot opened the door and leaves it so
    int _priceSteps = 0;                // how far above its parts' price the bot sets a station
    double _travelled = -1e9;           // game time of the bot's last journey by travel point
    double _awaySince = -1.0;           // game time the bot left the cafe; negative while in it
    std::vector<std::string> _givenUp;  // townspeople whose errand the bot could not do, this run
    std::vector<std::pair<std::string, int>> _failures;  // tries at each one's errand that came to nothing
    std::vector<std::string> _leftItems;                 // things of given-up errands, left where they lie
    std::string _asking;                                 // the townsperson the bot went to hear
    std::string _errandOf;                               // whose errand the bot took on last
    // The memory puzzle as the bot saw it: the buttons lit, in turn, while the sequence played.
    std::vector<int> _sequence;
    bool _sequencePlaying = false;  // the buttons were covered with no result up, last frame
    bool _repeated = false;         // the bot has pressed what it remembered, this round
    std::vector<int> _guessed;      // buttons tried past what it remembered, this round
    bool _fought = false;           // the bot has been to the fight club, this run
};

}  // namespace lh
