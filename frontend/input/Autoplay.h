// A bot that plays the game the way a good player would, through the player's own inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/input/PlayerInput.h"

namespace lh {

class InputLayer;
class SceneObject;
class Session;

// Plays a save from its first day: the guided start (the daily reward, the take-over, the chores, the
// tablet, the wiring board, the first PC and the task rewards), then free play: stations bought and
// priced as cash allows, the door opened, payments collected, fires put out, the cash robot bought, the
// cafe decorated and enlarged, rewards claimed, and, when the cafe can spare it, townspeople's errands
// to find a lost thing (their puzzles it turns down).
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
    int Cash() const;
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
    // The nearest townsperson still about whose request the bot has not turned down, or "".
    std::string Townsperson() const;
    // The way from one place to another: the fast-travel menu from the travel point nearest the start
    // to the one nearest the end when that saves a long walk; nothing when walking is as quick.
    std::vector<Step> Travel(const Vector3& from, const Vector3& to);

    void AddGoals();
    // Runs the current step; true when it is done (or failed, which drops the plan).
    bool RunStep(Step& step);
    void DropPlan(const char* why);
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
    double _nextClaim = 0.0;             // game time of the next look at the task rewards
    bool _doorOpen = false;              // the bot opened the door and leaves it so
    int _priceSteps = 0;                 // how far above its parts' price the bot sets a station
    double _travelled = -1e9;            // game time of the bot's last journey by travel point
    std::vector<std::string> _declined;  // townspeople whose request the bot turned down
};

}  // namespace lh
