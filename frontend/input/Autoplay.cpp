// The autoplay bot's goals and the steps they are played with.
#include "frontend/input/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "frontend/input/InputLayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Marker.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/Text.h"

namespace lh {

namespace {

constexpr double kThink = 0.3;          // s a player takes between two clicks
constexpr double kWalkLimit = 45.0;     // s a walk may take before the bot gives it up
constexpr double kWaitLimit = 8.0;      // s the bot waits for something it expects to come up
constexpr double kRest = 20.0;          // s a goal whose plan broke off rests
constexpr float kArrived = 0.6f;        // m from a walk's target that counts as there
constexpr float kReach = 1.3f;          // m within which a swing lands
constexpr float kBeside = 0.9f;         // m from a customer to stand and take their payment
constexpr int kStations = 8;            // the cafe's station places, Cafe/PC1 to Cafe/PC8
constexpr int kCheapestStation = 1350;  // the first entry of every part kind
constexpr int kRobotPrice = 4000;
constexpr int kEnlargePrice = 3000;
constexpr double kClaimEvery = 120.0;   // s between looks at the task rewards
constexpr double kTabletEvery = 600.0;  // s between shopping trips to the tablet
constexpr int kFoodPrice = 300;         // fries; a drink is less
constexpr double kLowShare = 0.4;       // a bar below this share of its top is low
constexpr double kDigest = 15.0;        // s a meal takes to restore what it gives

// The shop's tabs and the first entry of each, in the order the catalogue offers them.
constexpr std::pair<const char*, const char*> kShopParts[] = {
    {"Table", "Tables/Table0"}, {"Chair", "Chairs/Chair0"}, {"Monitor", "Monitors/Monitor0"},
    {"Cpu", "Cpus/Cpu0"},       {"Mouse", "Mice/Mouse0"},   {"Keyboard", "Keyboards/Keyboard0"},
};
// The town's travel points and the fast-travel menu's button for each.
constexpr std::pair<const char*, const char*> kTravelPoints[] = {
    {"Town/Travel/CafeFront", "Cafe"},
    {"Town/Travel/Square", "Square"},
    {"Town/Travel/FightClub", "FightClub"},
    {"Town/Travel/Restaurant", "Restaurant"},
};
constexpr float kWalkRatherThanTravel = 15.0f;  // m: nearer than this, the bot walks
constexpr double kTravelLock = 5.2;             // s after a journey before a travel point works again
constexpr float kAsk = 1.2f;                    // m from a townsperson to hear their request
constexpr int kErrandTries = 3;                 // tries at one errand before the bot gives up on it
constexpr double kLookHomeEvery = 1.0;          // s between glances for the cafe's calls while out
constexpr double kAwayAtMost = 90.0;            // s out of the cafe before the bot goes back to it
constexpr double kCutShort = 5.0;               // s a trip cut short waits before it is set out on again
constexpr float kSignsReadFrom = 30.0f;         // m within which a sign over the world can be read
constexpr float kHalfView = 0.8f;               // rad either side of the view's middle still on screen

// The fight club's opponents, as they step into the ring; the rookie's fee, and what the bot keeps
// back besides (a respawn, should the fight go wrong, and a station's parts).
constexpr const char* kFighters[] = {"Rookie", "Bruiser", "Champion"};
constexpr int kRookieFee = 2000;
constexpr float kSparAt = 1.2f;     // m from a fighter where the swing lands on them
constexpr float kSparNear = 0.75f;  // m: nearer, the bot steps back out
constexpr float kSparFar = 1.6f;    // m: further, it closes in
constexpr double kSparBeat = 0.5;   // s between swings
constexpr int kFightReserve = 500 + kCheapestStation;
constexpr const char* kFightResults[] = {"HUD/FightHud/WinPanel", "HUD/FightHud/LossePanel",
                                         "HUD/FightHud/DiedPanel"};

// The errands' puzzle panels, and how many buttons each has.
constexpr const char* kMemoryPuzzle = "Town/Puzzles/Memory";
constexpr const char* kNumberPuzzle = "Town/Puzzles/Number";
constexpr int kMemoryButtons = 6;
constexpr int kNumberButtons = 12;

// The board's wire colours: each end goes to the socket of its colour.
constexpr const char* kWireColours[] = {"R", "G", "B", "Y"};

std::string StationPath(int k) {
    return "Cafe/PC" + std::to_string(k);
}

// How far apart two points stand on the floor, heights aside.
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

// One thing to do: walk, press, type, move the pointer, hold attack, or wait for something to show.
struct Autoplay::Step {
    enum class Kind {
        Walk,
        Chase,
        Spar,
        Face,
        Press,
        PressIfShown,
        Trigger,
        TriggerIfShown,
        Type,
        Pointer,
        Hold,
        Wait,
        WaitFor
    };
    Kind kind = Kind::Wait;
    std::string path;  // what to walk to (or chase), press or type into
    std::string text;  // what to type
    SharedButton action = SharedButton::Action;
    PointerPhase phase = PointerPhase::At;
    Vector2 at;                   // the pointer, screen pixels
    float reach = kArrived;       // Walk: how near counts as there
    double seconds = 0.0;         // Wait; the limit of a WaitFor
    std::function<bool()> until;  // WaitFor; Hold and Chase last until it holds; a Walk ends early on it;
                                  // a PressIfShown presses only while it holds
    std::function<void()> done;   // runs when the step has been done
};

// A thing the bot may want: when it wants it, and the plan that gets it.
struct Autoplay::Goal {
    std::string name;
    std::function<bool()> wants;
    std::function<std::vector<Step>()> plan;
    double restAfter = 0.0;  // s it rests after a plan that ran to its end
    double restUntil = 0.0;
    bool trip = false;                 // a trip into the town, cut short when the cafe calls
    std::function<void()> broke = {};  // runs when a plan of this goal breaks off
};

namespace {

using Step = Autoplay::Step;

// A step of a kind aimed at an object, or lasting until a condition holds or its limit runs out.
Step On(Step::Kind kind, std::string path) {
    Step s;
    s.kind = kind;
    s.path = std::move(path);
    return s;
}
Step Until(Step::Kind kind, std::function<bool()> until, double limit) {
    Step s;
    s.kind = kind;
    s.until = std::move(until);
    s.seconds = limit;
    return s;
}

Step Walk(std::string path, float reach = kArrived) {
    Step s = On(Step::Kind::Walk, std::move(path));
    s.reach = reach;
    return s;
}
// A walk to a thing that is taken, and so gone, on arrival: done once the sign of it being taken shows.
Step Fetch(std::string path, std::function<bool()> taken) {
    Step s = Walk(std::move(path));
    s.until = std::move(taken);
    return s;
}
Step Chase(std::string path, std::function<bool()> until, double limit) {
    Step s = Until(Step::Kind::Chase, std::move(until), limit);
    s.path = std::move(path);
    return s;
}
// Toe to toe with a fighter: kept at a swing's length, turned to face it, a swing each half second.
Step Spar(std::string path, std::function<bool()> until, double limit) {
    Step s = Until(Step::Kind::Spar, std::move(until), limit);
    s.path = std::move(path);
    return s;
}
Step Press(std::string path) {
    return On(Step::Kind::Press, std::move(path));
}
Step PressIfShown(std::string path) {
    return On(Step::Kind::PressIfShown, std::move(path));
}
Step Face(std::string path) {
    return On(Step::Kind::Face, std::move(path));
}
Step Type(std::string path, std::string text) {
    Step s = On(Step::Kind::Type, std::move(path));
    s.text = std::move(text);
    return s;
}
Step Key(SharedButton action, Step::Kind kind = Step::Kind::Trigger) {
    Step s;
    s.kind = kind;
    s.action = action;
    return s;
}
Step KeyIfShown(SharedButton action) {
    return Key(action, Step::Kind::TriggerIfShown);
}
Step Point(PointerPhase phase, Vector2 at) {
    Step s;
    s.kind = Step::Kind::Pointer;
    s.phase = phase;
    s.at = at;
    return s;
}
Step HoldAttackUntil(std::function<bool()> until, double limit) {
    return Until(Step::Kind::Hold, std::move(until), limit);
}
Step Wait(double seconds) {
    Step s;
    s.kind = Step::Kind::Wait;
    s.seconds = seconds;
    return s;
}
Step WaitFor(std::function<bool()> until, double limit = kWaitLimit) {
    return Until(Step::Kind::WaitFor, std::move(until), limit);
}
Step Then(Step step, std::function<void()> done) {
    step.done = std::move(done);
    return step;
}

}  // namespace

Autoplay::Autoplay(Session& session, InputLayer& inputs, std::uint64_t seed)
    : _session(session), _inputs(inputs), _random(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    // Each run of one seed prices its stations alike; seeds differ, so runs compare prices.
    _priceSteps = static_cast<int>(Draw(6));
    session.GetLog().Info("autoplay: stations go " + std::to_string(_priceSteps) +
                          " presses of Plus above their parts' price");
    AddGoals();
}

Autoplay::~Autoplay() = default;

std::uint64_t Autoplay::Draw(std::uint64_t below) {
    // splitmix64: the bot's own draws, apart from the game's generator.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return below == 0 ? z : z % below;
}

SceneObject* Autoplay::Seen(const std::string& path) const {
    SceneObject* object = _session.GetWorld().FindPath(path);
    return object != nullptr && object->ActiveInHierarchy() ? object : nullptr;
}

bool Autoplay::CanPress(const std::string& path) const {
    const SceneObject* object = Seen(path);
    const Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return button != nullptr && button->IsPressable();
}

std::string Autoplay::TextOf(const std::string& path) const {
    const SceneObject* object = Seen(path);
    const Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}

int Autoplay::NumberIn(const std::string& path) const {
    const std::string text = TextOf(path);
    int number = 0;
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

int Autoplay::Cash() const {
    // The counter as the player reads it.
    return NumberIn("HUD/CashPanel/Cash");
}

Autoplay::Step Autoplay::BuyIfCovered(const std::string& entry) {
    // The price on the entry's Buy button against the counter, as a player weighs it before pressing.
    Step step = PressIfShown(entry + "/Buy");
    step.until = [this, price = entry + "/Buy/Price"] { return NumberIn(price) <= Cash(); };
    return step;
}

Vector3 Autoplay::PlayerAt() const {
    const SceneObject* player = _session.GetWorld().FindWithTag("Player");
    return player != nullptr ? player->Position() : Vector3(0.0f);
}

double Autoplay::Now() const {
    return _session.GetWorld().GetTime().time;
}

bool Autoplay::Sneaking(const std::string& path) const {
    const SceneObject* customer = Seen(path);
    const auto* animator = customer != nullptr ? customer->GetComponent<Animator>() : nullptr;
    return animator != nullptr && animator->GetBool("Sneak");
}

bool Autoplay::Low(const std::string& vital) const {
    // The bar's number as the player reads it: "40 / 100".
    const std::string text = TextOf("HUD/FoodHud/Vitals/" + vital + "/Value");
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    double now = 0.0;
    double top = 0.0;
    try {
        now = std::stod(text.substr(0, slash));
        top = std::stod(text.substr(slash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return top > 0.0 && now < kLowShare * top;
}

std::string Autoplay::Runner() const {
    // The sneaking walk gives a runner away.
    for (SceneObject* root : _session.GetWorld().Roots()) {
        if (root->Name().rfind("Customer", 0) == 0 && Sneaking(root->Name())) return root->Name();
    }
    return {};
}

std::string Autoplay::ErrandItem() const {
    const SceneObject* items = Seen("Town/Items");
    if (items == nullptr) return {};
    for (const SceneObject* item : items->Children()) {
        const std::string path = "Town/Items/" + item->Name();
        if (item->ActiveInHierarchy() &&
            std::find(_leftItems.begin(), _leftItems.end(), path) == _leftItems.end())
            return path;
    }
    return {};
}

std::string Autoplay::PuzzleShown() const {
    for (const char* puzzle : {kMemoryPuzzle, kNumberPuzzle}) {
        if (Seen(puzzle) != nullptr) return puzzle;
    }
    return {};
}

const Image* Autoplay::ShownImage(const std::string& path) const {
    const SceneObject* object = Seen(path);
    const Image* image = object != nullptr ? object->GetComponent<Image>() : nullptr;
    return image != nullptr && image->IsEnabled() ? image : nullptr;
}

bool Autoplay::Drawn(const std::string& path) const {
    return ShownImage(path) != nullptr;
}

bool Autoplay::Unsolved(const std::string& puzzle, bool covered) const {
    return Seen(puzzle) != nullptr && Drawn(puzzle + "/Block") == covered &&
           Seen(puzzle + "/Retry") == nullptr && Seen(puzzle + "/Complete") == nullptr;
}

bool Autoplay::Green(const std::string& path) const {
    const Image* image = ShownImage(path);
    return image != nullptr && image->color.g > 0.6f && image->color.r < 0.5f && image->color.b < 0.5f;
}

bool Autoplay::EmptyPlace(int k) const {
    const SceneObject* parts = Seen(StationPath(k) + "/SpawnPoint");
    return parts != nullptr && parts->ChildCount() == 0;
}

bool Autoplay::EveryPlaceBuilt() const {
    for (int k = 1; k <= kStations; ++k) {
        if (EmptyPlace(k)) return false;
    }
    return true;
}

bool Autoplay::StandsClosed(int k) const {
    return Seen(StationPath(k) + "/Slot/Ready") != nullptr && Seen(StationPath(k) + "/Slot/Fire") == nullptr;
}

void Autoplay::WatchSequence() {
    const std::string puzzle = kMemoryPuzzle;
    // The sequence plays while the cover is over the buttons and neither the retry nor the complete
    // panel is up; each start of it is a new sequence to remember.
    const bool playing = Unsolved(puzzle, true);
    if (playing && !_sequencePlaying) {
        _sequence.clear();
        _guessed.clear();
        _repeated = false;
    }
    _sequencePlaying = playing;
    if (!playing) return;
    for (int n = 0; n < kMemoryButtons; ++n) {
        if (Green(puzzle + "/Buttons/B" + std::to_string(n)) && (_sequence.empty() || _sequence.back() != n))
            _sequence.push_back(n);
    }
}

bool Autoplay::InView(const SceneObject* sign, float above) const {
    // As the player's view shows it: in front of the camera behind the character, near enough to
    // read, and no wall between.
    if (sign == nullptr) return false;
    World& world = _session.GetWorld();
    const auto* camera = world.FindObjectOfType<ThirdPersonCamera>();
    if (camera == nullptr) return false;
    const Vector3 eye = camera->CameraPosition();
    const Vector3 at = sign->Position() + Vector3(0.0f, above, 0.0f);
    const Vector3 toSign = at - eye;
    const float distance = glm::length(toSign);
    const Vector3 forward = camera->LookPoint() - eye;
    if (distance < 0.5f || distance > kSignsReadFrom || glm::length(forward) < 1e-3f) return false;
    if (glm::dot(toSign / distance, glm::normalize(forward)) < std::cos(kHalfView)) return false;
    auto* physics = world.GetService<PhysicsWorld>();
    RaycastHit hit;
    return physics == nullptr || !physics->Raycast(eye, toSign / distance, distance - 0.4f, hit);
}

bool Autoplay::CafeCallSeen() const {
    auto signOver = [this](const SceneObject* object) {
        const Marker* marker = object != nullptr ? object->GetComponent<Marker>() : nullptr;
        return marker != nullptr && marker->IsEnabled() && InView(object, marker->height);
    };
    for (SceneObject* root : _session.GetWorld().Roots()) {
        if (root->Name().rfind("Customer", 0) != 0 || !root->ActiveInHierarchy()) continue;
        // The "Collect cash" sign over a waiting customer, the "Runner!" one over a runner.
        if (signOver(Seen(root->Name() + "/Payment")) || (Sneaking(root->Name()) && signOver(root)))
            return true;
    }
    for (int k = 1; k <= kStations; ++k) {
        if (InView(Seen(StationPath(k) + "/Slot/Fire"), 0.0f)) return true;
    }
    return false;
}

void Autoplay::ErrandFailed(const std::string& person) {
    if (person.empty()) return;
    auto it =
        std::find_if(_failures.begin(), _failures.end(), [&](const auto& f) { return f.first == person; });
    if (it == _failures.end()) it = _failures.insert(_failures.end(), {person, 0});
    if (++it->second < kErrandTries || std::find(_givenUp.begin(), _givenUp.end(), person) != _givenUp.end())
        return;
    _givenUp.push_back(person);
    // A thing still lying out for them is left where it is.
    if (person == _errandOf && !ErrandItem().empty()) _leftItems.push_back(ErrandItem());
    _session.GetLog().Info("autoplay: gave up on " + person + "'s errand after " +
                           std::to_string(it->second) + " tries");
}

std::string Autoplay::Townsperson() const {
    const SceneObject* people = Seen("Town/People");
    if (people == nullptr) return {};
    std::string best;
    float bestDistance = 1e9f;
    for (const SceneObject* person : people->Children()) {
        if (!person->ActiveInHierarchy() ||
            std::find(_givenUp.begin(), _givenUp.end(), person->Name()) != _givenUp.end())
            continue;
        const float d = Distance(person->Position(), PlayerAt());
        if (d < bestDistance) bestDistance = d, best = "Town/People/" + person->Name();
    }
    return best;
}

void Autoplay::PriceAndOpen(int k, std::vector<Step>& steps) {
    for (int up = 0; up < _priceSteps; ++up) {
        steps.push_back(Wait(kThink));
        steps.push_back(Press("HUD/PcEdit/Plus"));
    }
    // The price the edit screen shows as it is applied is the one the station opens at.
    steps.push_back(Then(Wait(kThink), [this, k] {
        _session.GetLog().Info("autoplay: " + StationPath(k) + " opens at " + TextOf("HUD/PcEdit/Price"));
    }));
    steps.push_back(Press("HUD/PcEdit/Apply"));
}

std::string Autoplay::Opponent() const {
    for (SceneObject* root : _session.GetWorld().Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        for (const char* fighter : kFighters) {
            if (root->Name().rfind(fighter, 0) == 0) return root->Name();
        }
    }
    return {};
}

std::vector<Autoplay::Step> Autoplay::Travel(const Vector3& from, const Vector3& to) {
    std::vector<Step> steps;
    if (Distance(from, to) < kWalkRatherThanTravel) return steps;
    auto nearest = [this](const Vector3& where) {
        const std::pair<const char*, const char*>* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& point : kTravelPoints) {
            const SceneObject* object = Seen(point.first);
            if (object == nullptr) continue;
            const float d = Distance(object->Position(), where);
            if (d < bestDistance) bestDistance = d, best = &point;
        }
        return std::pair(best, bestDistance);
    };
    const auto [start, toStart] = nearest(from);
    const auto [end, fromEnd] = nearest(to);
    if (start == nullptr || start == end || toStart + fromEnd >= Distance(from, to)) return steps;
    const std::string button = std::string("HUD/FastTravelPanel/") + end->second;
    // A travel point stepped on within a few seconds of a journey opens no menu.
    steps.push_back(WaitFor([this] { return Now() >= _travelled + kTravelLock; }, kTravelLock + 1.0));
    steps.push_back(Walk(start->first));
    steps.push_back(WaitFor([this, button] { return CanPress(button); }, 3.0));
    steps.push_back(Wait(kThink));
    steps.push_back(Then(Press(button), [this] { _travelled = Now(); }));
    steps.push_back(Wait(kThink));
    return steps;
}

void Autoplay::AddGoals() {
    auto goal = [&](std::string name, std::function<bool()> wants, std::function<std::vector<Step>()> plan) {
        _goals.push_back(Goal{std::move(name), std::move(wants), std::move(plan)});
    };
    // A button that only needs pressing once it is up.
    auto pressWhenShown = [&](std::string name, std::string path) {
        goal(
            std::move(name), [this, path] { return CanPress(path); },
            [path] {
                return std::vector<Step>{Wait(kThink), Press(path)};
            });
    };
    // Dialogs first: nothing else can be pressed while they are up.
    pressWhenShown("continue", "HUD/LevelFlow/LevelComplete/Continue");
    pressWhenShown("daily reward", "HUD/LevelFlow/DailyReward/Claim");
    for (const char* notice : {"HUD/Acknowledge/Close", "HUD/AllTaskComplete/Close"})
        pressWhenShown(std::string("close ") + notice, notice);
    // Offers that come up over the game are answered as a busy player does: a doubled reward or a VIP
    // for a video turned down, the rating prompt put off. Left up, they would stand over everything.
    pressWhenShown("turn down the doubled reward", "HUD/LevelFlow/RewardPanel/Close");
    pressWhenShown("turn down the VIP", "HUD/LevelFlow/VipPanel/Decline");
    pressWhenShown("rate later", "HUD/LevelFlow/RateUs/Close");
    // The shop that comes up when a purchase finds too little cash: closed, the bot earns it instead.
    pressWhenShown("close the low-balance shop", "HUD/ShopPanel/Close");

    // A townsperson's request in the chat box: taken on when no other errand is under way (what it
    // asks for shows once taken: a thing in the town, or a puzzle's panel), else turned down for now.
    goal(
        "answer a townsperson", [this] { return CanPress("HUD/ChatBox/Decline"); },
        [this] {
            std::string person = Townsperson();
            person = person.substr(person.rfind('/') + 1);
            const bool accept = ErrandItem().empty() && PuzzleShown().empty() && !person.empty();
            if (accept) _errandOf = person;
            _session.GetLog().Info("autoplay: " + person + "'s request " +
                                   (accept ? "taken" : "turned down"));
            return std::vector<Step>{Wait(kThink),
                                     Press(accept ? "HUD/ChatBox/Accept" : "HUD/ChatBox/Decline")};
        });

    // The puzzles an errand asks for. Their panels cover the game, so they come before all else.
    pressWhenShown("hand in the memory puzzle", std::string(kMemoryPuzzle) + "/Complete/Go");
    pressWhenShown("hand in the number puzzle", std::string(kNumberPuzzle) + "/Complete/Go");
    for (const char* puzzle : {kMemoryPuzzle, kNumberPuzzle}) {
        const std::string retry = std::string(puzzle) + "/Retry/Go";
        const std::string close = std::string(puzzle) + "/Close";
        goal(
            std::string("retry the ") + (puzzle == kMemoryPuzzle ? "memory" : "number") + " puzzle",
            [this, retry] { return CanPress(retry); },
            [this, retry, close] {
                ErrandFailed(_errandOf);
                // Given up on, the puzzle is closed and its errand left open.
                const bool givenUp = std::find(_givenUp.begin(), _givenUp.end(), _errandOf) != _givenUp.end();
                return std::vector<Step>{Wait(kThink), Press(givenUp ? close : retry)};
            });
    }
    // A fight under way in the ring (its spot hidden meanwhile): the opponent run down and hit until the
    // fight is over; then its panel closed. Knocked out, the bot pays to come back (the game loads the
    // cafe afresh, door shut and stations closed: the goals below open them again).
    const auto fightOver = [this] {
        return std::any_of(std::begin(kFightResults), std::end(kFightResults),
                           [this](const char* panel) { return Seen(panel) != nullptr; });
    };
    goal(
        "fight the opponent",
        [this, fightOver] {
            return !Opponent().empty() && Seen("FightClub/FightSpot") == nullptr && !fightOver();
        },
        [this, fightOver] {
            const std::string opponent = Opponent();
            return std::vector<Step>{Spar(opponent, fightOver, 90.0)};
        });
    pressWhenShown("close the fight's win", "HUD/FightHud/WinPanel/Close");
    pressWhenShown("close the fight's loss", "HUD/FightHud/LossePanel/Close");
    goal(
        "respawn", [this] { return CanPress("HUD/FightHud/DiedPanel/Respawn"); },
        [this] {
            _doorOpen = false;
            return std::vector<Step>{Wait(kThink), Press("HUD/FightHud/DiedPanel/Respawn")};
        });

    // The memory puzzle: watched while it lights its buttons in turn (what lit is kept in mind every
    // frame, whatever the bot is doing) and, once the buttons open, pressed back in that order.
    const auto memoryPlaying = [this] { return Unsolved(kMemoryPuzzle, true); };
    goal("watch the memory sequence", memoryPlaying, [memoryPlaying] {
        return std::vector<Step>{WaitFor([memoryPlaying] { return !memoryPlaying(); }, 12.0)};
    });
    const auto memoryOpen = [this] { return Unsolved(kMemoryPuzzle, false); };
    goal(
        "repeat the memory sequence", [this, memoryOpen] { return memoryOpen() && !_repeated; },
        [this] {
            _repeated = true;
            std::string seen;
            std::vector<Step> steps;
            for (int n : _sequence) {
                seen += " " + std::to_string(n);
                steps.push_back(Wait(kThink));
                steps.push_back(Press(std::string(kMemoryPuzzle) + "/Buttons/B" + std::to_string(n)));
            }
            _session.GetLog().Info("autoplay: the memory puzzle lit" +
                                   (seen.empty() ? std::string(" nothing seen") : seen));
            return steps;
        });
    // What was not seen is guessed, a button not yet pressed at a time, until the panel says how it went.
    goal(
        "guess the rest of the sequence", [this, memoryOpen] { return memoryOpen() && _repeated; },
        [this] {
            std::vector<int> open;
            for (int n = 0; n < kMemoryButtons; ++n) {
                if (std::find(_sequence.begin(), _sequence.end(), n) == _sequence.end() &&
                    std::find(_guessed.begin(), _guessed.end(), n) == _guessed.end())
                    open.push_back(n);
            }
            if (open.empty()) return std::vector<Step>{};
            const int n = open[Draw(open.size())];
            _guessed.push_back(n);
            return std::vector<Step>{Wait(kThink),
                                     Press(std::string(kMemoryPuzzle) + "/Buttons/B" + std::to_string(n))};
        });
    // The number puzzle: the buttons' numbers read off the grid and pressed from the next one due (the
    // ones pressed right so far are green) up to 12.
    goal(
        "sort the numbers", [this] { return Unsolved(kNumberPuzzle, false); },
        [this] {
            std::vector<std::string> byNumber(kNumberButtons + 1);
            int next = 1;
            for (int k = 0; k < kNumberButtons; ++k) {
                const std::string button = std::string(kNumberPuzzle) + "/Buttons/B" + std::to_string(k);
                const SceneObject* object = Seen(button);
                const SceneObject* label = object != nullptr ? object->Child(0) : nullptr;
                const Text* text = label != nullptr ? label->GetComponent<Text>() : nullptr;
                int number = 0;
                if (text != nullptr)
                    std::from_chars(text->text.data(), text->text.data() + text->text.size(), number);
                if (number >= 1 && number <= kNumberButtons)
                    byNumber[static_cast<std::size_t>(number)] = button;
                if (Green(button)) ++next;
            }
            std::vector<Step> steps;
            for (int number = next; number <= kNumberButtons; ++number) {
                const std::string& button = byNumber[static_cast<std::size_t>(number)];
                if (button.empty()) return std::vector<Step>{};  // a number not on the grid: look again later
                steps.push_back(Wait(kThink));
                steps.push_back(Press(button));
            }
            return steps;
        });
    pressWhenShown("close the errand's thanks", "HUD/LevelFlow/NPCComplete/Close");
    // The fast-travel menu, come up on a walk across a travel point: not wanted then.
    pressWhenShown("close the fast-travel menu", "HUD/FastTravelPanel/Close");

    // The shut door stands in the way of whatever is inside: it is opened first, and left open (no
    // customer comes before a station opens).
    goal(
        "open the door to go in", [this] { return !_doorOpen && Seen("Door/Leaf") != nullptr; },
        [this] {
            return std::vector<Step>{Walk("Door"),
                                     WaitFor([this] { return CanPress("HUD/DoorButton"); }, 3.0),
                                     Then(Key(SharedButton::Door), [this] { _doorOpen = true; })};
        });

    // The wiring board: each wire end dragged onto the socket of its colour, as seen on screen.
    goal(
        "wiring board", [this] { return Seen("FuseBox/Board") != nullptr; },
        [this] {
            std::vector<Step> steps;
            World& world = _session.GetWorld();
            const auto* camera = world.FindObjectOfType<SceneCamera>();
            const auto* pointer = world.GetService<PointerState>();
            if (camera == nullptr || pointer == nullptr) return steps;
            const Vector2 viewport = pointer->Viewport();
            auto screen = [&](const SceneObject& o) {
                const Vector3 p = camera->WorldToScreenPoint(o.Position(), viewport);
                return Vector2(p.x, p.y);
            };
            for (const char* colour : kWireColours) {
                const SceneObject* end = Seen(std::string("FuseBox/Board/End") + colour);
                const SceneObject* socket = Seen(std::string("FuseBox/Board/Socket") + colour);
                if (end == nullptr || socket == nullptr) continue;
                const Vector2 from = screen(*end);
                const Vector2 to = screen(*socket);
                steps.push_back(Point(PointerPhase::Down, from));
                steps.push_back(Point(PointerPhase::At, (from + to) * 0.5f));
                steps.push_back(Point(PointerPhase::At, to));
                steps.push_back(Point(PointerPhase::Up, to));
                steps.push_back(Wait(kThink));
            }
            return steps;
        });
    goal(
        "open the fuse box", [this] { return CanPress("Tasks/Wiring/FusePrompt/Panel/Fix"); },
        [] {
            return std::vector<Step>{Wait(kThink), Press("Tasks/Wiring/FusePrompt/Panel/Fix")};
        });
    goal(
        "walk to the fuse box",
        [this] { return Seen("Tasks/Wiring") != nullptr && Seen("Tasks/Wiring/FusePrompt") != nullptr; },
        [] {
            return std::vector<Step>{Walk("Tasks/Wiring/FusePrompt"), Wait(1.0)};
        });

    // The guided start.
    goal(
        "take over", [this] { return Seen("HUD/LevelFlow/TakeOver/Accept") != nullptr; },
        [] {
            return std::vector<Step>{Wait(kThink), Type("HUD/LevelFlow/TakeOver/CafeName", "Byte Corner"),
                                     Wait(kThink), Press("HUD/LevelFlow/TakeOver/Accept")};
        });
    goal(
        "walk to the take-over point", [this] { return Seen("Tasks/TakeOver/Point") != nullptr; },
        [this] {
            return std::vector<Step>{Walk("Tasks/TakeOver/Point"), WaitFor([this] {
                                         return Seen("HUD/LevelFlow/TakeOver/Accept") != nullptr;
                                     })};
        });
    goal(
        "chores", [this] { return CanPress("CafeChores/Counter/Panel/Skip"); },
        [] {
            return std::vector<Step>{Wait(kThink), Press("CafeChores/Counter/Panel/Skip")};
        });
    goal(
        "renovate with the tablet",
        [this] { return TextOf("HUD/TaskBanner/Line").find("tablet") != std::string::npos; },
        [this] {
            return std::vector<Step>{
                Walk("CafeTablet"),
                WaitFor([this] { return CanPress("HUD/ActionButton"); }),
                Key(SharedButton::Action),
                WaitFor([this] { return Seen("HUD/Tablet/Screen") != nullptr; }),
                Wait(kThink),
                PressIfShown("HUD/Tablet/Screen/Catalogue/Tabs/Neon"),
                Wait(kThink),
                Press("HUD/Tablet/Screen/Catalogue/Neon/Pink/Buy"),
                Wait(kThink),
                Press("HUD/Tablet/Screen/Close"),
            };
        });

    // What in the cafe wants the bot at once: a payment waiting, a runner, a fire.
    const auto paymentWaiting = [this] {
        for (SceneObject* root : _session.GetWorld().Roots()) {
            if (root->Name().rfind("Customer", 0) == 0 && root->ActiveInHierarchy() &&
                Seen(root->Name() + "/Payment") != nullptr)
                return true;
        }
        return false;
    };
    const auto burning = [this] {
        for (int k = 1; k <= kStations; ++k) {
            if (Seen(StationPath(k) + "/Slot/Fire") != nullptr) return true;
        }
        return false;
    };
    // Out in the town when the cafe's call is in view, with no errand left there, or away long enough
    // that customers will be waiting (the cafe itself is out of sight): back by the travel points.
    goal(
        "back to the cafe",
        [this] {
            if (_awaySince < 0.0) return false;
            const bool errandLeft = !ErrandItem().empty() || !Townsperson().empty();
            return CafeCallSeen() || !errandLeft || Now() - _awaySince >= kAwayAtMost;
        },
        [this] {
            std::vector<Step> steps = Travel(PlayerAt(), Seen("SpawnPoint")->Position());
            steps.push_back(Walk("SpawnPoint"));
            return steps;
        });

    // Money on the counter: a waiting customer's payment, taken with the action button beside them.
    goal("collect a payment", paymentWaiting, [this] {
        std::vector<Step> steps;
        // The nearest waiting customer.
        std::string best;
        float bestDistance = 1e9f;
        for (SceneObject* root : _session.GetWorld().Roots()) {
            const std::string payment = root->Name() + "/Payment";
            if (root->Name().rfind("Customer", 0) != 0 || Seen(payment) == nullptr) continue;
            const float d = Distance(root->Position(), PlayerAt());
            if (d < bestDistance) bestDistance = d, best = payment;
        }
        if (best.empty()) return steps;
        steps.push_back(Walk(best, kBeside));
        steps.push_back(WaitFor([this] { return CanPress("HUD/ActionButton"); }, 3.0));
        steps.push_back(Key(SharedButton::Action));
        return steps;
    });

    // A customer sneaking off without paying: run them down and land a swing.
    goal(
        "catch a runner", [this] { return !Runner().empty(); },
        [this] {
            const std::string runner = Runner();
            return std::vector<Step>{
                Chase(
                    runner, [this, runner] { return !Sneaking(runner); }, 30.0),
            };
        });

    // A burning station: the extinguisher from its stand, sprayed until the flames are out.
    goal("put out a fire", burning, [this] {
        std::vector<Step> steps;
        for (int k = 1; k <= kStations; ++k) {
            const std::string fire = StationPath(k) + "/Slot/Fire";
            if (Seen(fire) == nullptr) continue;
            // Picked up on an earlier try, the extinguisher is still in hand.
            if (Seen("CafeChores/ExtinguisherPickUp") != nullptr) {
                steps.push_back(Walk("CafeChores/ExtinguisherPickUp"));
                steps.push_back(WaitFor([this] { return CanPress("HUD/ActionButton"); }, 3.0));
                steps.push_back(Key(SharedButton::Action));
                steps.push_back(Wait(kThink));
            }
            steps.push_back(Walk(StationPath(k) + "/Slot/Stand"));
            steps.push_back(Face(StationPath(k) + "/Desk"));
            steps.push_back(HoldAttackUntil([this, fire] { return Seen(fire) == nullptr; }, 20.0));
            steps.push_back(Wait(kThink));
            steps.push_back(KeyIfShown(SharedButton::Drop));
            break;
        }
        return steps;
    });

    // Low on health or stamina (the bars' numbers on screen): fries or a drink at the restaurant.
    goal(
        "eat", [this] { return (Low("Health") || Low("Stamina")) && Cash() >= kFoodPrice; },
        [this] {
            const std::string food = Low("Health") ? "Fries" : "Drink";
            return std::vector<Step>{
                Walk("Restaurant/FoodSpot"),
                WaitFor([this] { return CanPress("HUD/ActionButton"); }, 3.0),
                Key(SharedButton::Action),
                WaitFor([this] { return Seen("HUD/FoodHud/FastFoodMenu") != nullptr; }, 3.0),
                Wait(kThink),
                Press("HUD/FoodHud/FastFoodMenu/" + food),
            };
        });
    // The food goes in over a few seconds; the bars are looked at again after that.
    _goals.back().restAfter = kDigest;

    // A new station where the cafe has an empty place and the cash counter covers its parts.
    goal(
        "build a station",
        [this] {
            if (Cash() < kCheapestStation) return false;
            for (int k = 1; k <= kStations; ++k) {
                if (EmptyPlace(k) && Seen(StationPath(k) + "/Slot/Stand") != nullptr) return true;
            }
            return false;
        },
        [this] {
            std::vector<Step> steps;
            for (int k = 1; k <= kStations; ++k) {
                const SceneObject* parts = Seen(StationPath(k) + "/SpawnPoint");
                if (parts == nullptr || parts->ChildCount() != 0) continue;
                steps.push_back(Walk(StationPath(k) + "/Slot/Stand"));
                steps.push_back(WaitFor([this] { return CanPress("HUD/PCButtons/BuyParts"); }, 3.0));
                steps.push_back(Press("HUD/PCButtons/BuyParts"));
                for (const auto& [tab, entry] : kShopParts) {
                    steps.push_back(Wait(kThink));
                    steps.push_back(PressIfShown(std::string("HUD/PcShop/Catalogue/Tabs/") + tab));
                    steps.push_back(Wait(kThink));
                    steps.push_back(Press(std::string("HUD/PcShop/Catalogue/") + entry));
                }
                steps.push_back(Wait(kThink));
                steps.push_back(Press("HUD/PcShop/Catalogue/Buy"));
                steps.push_back(Wait(kThink));
                steps.push_back(Press("HUD/PcShop/Receipt/Pay"));
                // The parts go in one by one; the edit screen opens on the station after them.
                steps.push_back(WaitFor([this] { return CanPress("HUD/PcEdit/Apply"); }, 10.0));
                PriceAndOpen(k, steps);
                break;
            }
            return steps;
        });

    // A station with all its parts that stands closed (its ready marker up, as after the game is loaded
    // again): opened through its edit screen at the bot's price.
    goal(
        "open a closed station",
        [this] {
            for (int k = 1; k <= kStations; ++k) {
                if (StandsClosed(k)) return true;
            }
            return false;
        },
        [this] {
            std::vector<Step> steps;
            for (int k = 1; k <= kStations; ++k) {
                if (!StandsClosed(k)) continue;
                steps.push_back(Walk(StationPath(k) + "/Slot/Stand"));
                steps.push_back(WaitFor([this] { return CanPress("HUD/PCEditButton"); }, 3.0));
                steps.push_back(Press("HUD/PCEditButton"));
                steps.push_back(WaitFor([this] { return CanPress("HUD/PcEdit/Apply"); }, 3.0));
                PriceAndOpen(k, steps);
                break;
            }
            return steps;
        });

    // The door, opened once a station is open, and left open.
    goal(
        "open the door",
        [this] {
            if (_doorOpen) return false;
            for (int k = 1; k <= kStations; ++k) {
                const SceneObject* parts = Seen(StationPath(k) + "/SpawnPoint");
                if (parts != nullptr && parts->ChildCount() > 0 &&
                    Seen(StationPath(k) + "/Slot/Ready") == nullptr)
                    return true;
            }
            return false;
        },
        [this] {
            return std::vector<Step>{Walk("SpawnPoint"), Walk("Door"),
                                     WaitFor([this] { return CanPress("HUD/DoorButton"); }, 3.0),
                                     Then(Key(SharedButton::Door), [this] { _doorOpen = true; })};
        });

    // The task rewards: every row that can be claimed, now and then.
    goal(
        "claim task rewards", [this] { return Now() >= _nextClaim && CanPress("HUD/LevelFlow/TasksButton"); },
        [this] {
            _nextClaim = Now() + kClaimEvery;
            std::vector<Step> steps{Press("HUD/LevelFlow/TasksButton"), Wait(kThink)};
            // Every row the panel lists, the errands' rows below the guided tasks' too.
            const SceneObject* rows = _session.GetWorld().FindPath("HUD/LevelFlow/TaskPanel/Rows");
            const int rowCount = rows != nullptr ? static_cast<int>(rows->ChildCount()) : 0;
            for (int row = 0; row < rowCount; ++row) {
                steps.push_back(
                    PressIfShown("HUD/LevelFlow/TaskPanel/Rows/Row" + std::to_string(row) + "/Claim"));
                steps.push_back(Wait(kThink));
            }
            steps.push_back(PressIfShown("HUD/LevelFlow/TaskPanel/Close"));
            return steps;
        });

    // Townspeople's errands, once the cafe runs and nothing in it needs the bot (the goals above come
    // first): the lost thing of an accepted errand is fetched, and the bot goes back to the cafe.
    goal(
        "find an errand's item", [this] { return _doorOpen && !ErrandItem().empty(); },
        [this] {
            const std::string item = ErrandItem();
            const SceneObject* cafe = Seen("SpawnPoint");
            const Vector3 itemAt = Seen(item)->Position();
            std::vector<Step> steps = Travel(PlayerAt(), itemAt);
            steps.push_back(Fetch(item, [this] { return CanPress("HUD/LevelFlow/NPCComplete/Close"); }));
            steps.push_back(Wait(kThink));
            steps.push_back(Press("HUD/LevelFlow/NPCComplete/Close"));
            if (cafe != nullptr) {
                for (Step& step : Travel(itemAt, cafe->Position())) steps.push_back(std::move(step));
                steps.push_back(Walk("SpawnPoint"));
            }
            return steps;
        });
    _goals.back().trip = true;
    _goals.back().broke = [this] { ErrandFailed(_errandOf); };
    // Someone in the town with a request: the bot goes to hear it (answered above).
    goal(
        "go on an errand", [this] { return _doorOpen && ErrandItem().empty() && !Townsperson().empty(); },
        [this] {
            const std::string person = Townsperson();
            _asking = person.substr(person.rfind('/') + 1);
            _session.GetLog().Info("autoplay: off to " + person);
            std::vector<Step> steps = Travel(PlayerAt(), Seen(person)->Position());
            steps.push_back(Walk(person, kAsk));
            steps.push_back(WaitFor([this] { return CanPress("HUD/ChatBox/Decline"); }, 3.0));
            return steps;
        });
    _goals.back().trip = true;
    _goals.back().broke = [this] { ErrandFailed(_asking); };

    // The fight club, once, when the cafe runs itself (every place built, the robot bought) and the
    // counter covers the rookie's fee with some to spare: the lowest tournament, at full strength.
    goal(
        "visit the fight club",
        [this] {
            if (!_doorOpen || _fought || Seen("RobotOffer") != nullptr ||
                Cash() < kRookieFee + kFightReserve || Low("Health") || Low("Stamina") ||
                Seen("FightClub/FightSpot") == nullptr)
                return false;
            return EveryPlaceBuilt();
        },
        [this] {
            _fought = true;
            _session.GetLog().Info("autoplay: off to the fight club");
            std::vector<Step> steps = Travel(PlayerAt(), Seen("FightClub/FightSpot")->Position());
            steps.push_back(Walk("FightClub/FightSpot"));
            steps.push_back(WaitFor([this] { return CanPress("HUD/ActionButton"); }, 3.0));
            steps.push_back(Key(SharedButton::Action));
            steps.push_back(WaitFor([this] { return CanPress("HUD/FightHud/FightPanel/Tournament0"); }, 3.0));
            steps.push_back(Wait(kThink));
            steps.push_back(Press("HUD/FightHud/FightPanel/Tournament0"));
            steps.push_back(WaitFor([this] { return !Opponent().empty(); }, 3.0));
            return steps;
        });

    // The cash robot, once every place has a station and the counter covers it.
    goal(
        "buy the robot",
        [this] {
            if (Seen("RobotOffer") == nullptr || Cash() < kRobotPrice) return false;
            return EveryPlaceBuilt();
        },
        [this] {
            return std::vector<Step>{Walk("RobotOffer"),
                                     WaitFor([this] { return CanPress("RobotOffer/Panel/Buy"); }, 3.0),
                                     Press("RobotOffer/Panel/Buy")};
        });

    // Spare cash goes into the cafe itself: a wider room first, then its props.
    goal(
        "enlarge or decorate the cafe",
        [this] { return Seen("RobotOffer") == nullptr && Cash() >= kEnlargePrice + kCheapestStation; },
        [this] {
            std::vector<Step> steps{
                Walk("CafeTablet"), WaitFor([this] { return CanPress("HUD/ActionButton"); }, 3.0),
                Key(SharedButton::Action), WaitFor([this] { return Seen("HUD/Tablet/Screen") != nullptr; })};
            const std::string catalogue = "HUD/Tablet/Screen/Catalogue/";
            steps.push_back(Wait(kThink));
            steps.push_back(PressIfShown(catalogue + "Tabs/Expand"));
            for (int section = 0; section < 3; ++section) {
                steps.push_back(Wait(kThink));
                steps.push_back(BuyIfCovered(catalogue + "Expand/Section" + std::to_string(section)));
            }
            steps.push_back(Wait(kThink));
            steps.push_back(PressIfShown(catalogue + "Tabs/Props"));
            for (const char* prop :
                 {"AC0", "Painting0", "Flowers0", "Lights0", "AC1", "Painting1", "Flowers1", "Lights1"}) {
                steps.push_back(Wait(kThink));
                steps.push_back(BuyIfCovered(catalogue + "Props/" + prop));
            }
            steps.push_back(Wait(kThink));
            steps.push_back(PressIfShown("HUD/Tablet/Screen/Close"));
            return steps;
        });
    // What the tablet had to sell was bought on that visit; it is looked at again a while later.
    _goals.back().restAfter = kTabletEvery;
}

void Autoplay::Release() {
    _plan.clear();
    _next = 0;
    _current = nullptr;
    _doing.clear();
    // A walk to where the character stands ends the one under way.
    if (_walking) _inputs.Apply(input::WalkTo{PlayerAt()});
    _inputs.Apply(input::Move{Vector2(0.0f)});
    _inputs.Apply(input::Hold{HeldAction::Attack, false});
    _walking = false;
}

void Autoplay::DropPlan(const char* why, bool rest) {
    if (_current != nullptr) {
        _session.GetLog().Info("autoplay: " + _current->name + ": " + why);
        if (rest) _current->restUntil = Now() + kRest;
        if (rest && _current->broke) _current->broke();
    }
    _plan.clear();
    _next = 0;
    _current = nullptr;
    _doing.clear();
    _stepStarted = -1.0;
    if (_walking) _inputs.Apply(input::WalkTo{PlayerAt()});
    _walking = false;
}

void Autoplay::Tick() {
    WatchSequence();
    // How long the bot has been out of the cafe, as a player keeps track of it.
    if (const SceneObject* cafe = Seen("SpawnPoint"); cafe != nullptr) {
        const bool away = Distance(PlayerAt(), cafe->Position()) >= kWalkRatherThanTravel * 2.0f;
        if (!away) {
            _awaySince = -1.0;
        } else if (_awaySince < 0.0) {
            _awaySince = Now();
        }
    }
    // Out on an errand, a glance now and then for the cafe's calls: one on screen brings the bot back.
    if (_current != nullptr && _current->trip && std::fmod(Now(), kLookHomeEvery) < Session::kFixedStep &&
        CafeCallSeen()) {
        Goal* trip = _current;
        DropPlan("the cafe needs the bot", false);
        // Not set out on again at once: what calls is seen to first.
        trip->restUntil = Now() + kCutShort;
        return;
    }
    if (_current == nullptr) {
        for (Goal& g : _goals) {
            if (Now() < g.restUntil || !g.wants()) continue;
            _plan = g.plan();
            if (_plan.empty()) {
                g.restUntil = Now() + kRest;
                continue;
            }
            _current = &g;
            _doing = g.name;
            _session.GetLog().Info("autoplay: " + g.name);
            _next = 0;
            _stepStarted = -1.0;
            break;
        }
        if (_current == nullptr) return;
    }
    if (_next >= _plan.size()) {
        ++_plansDone;
        _current->restUntil = Now() + _current->restAfter;
        _plan.clear();
        _current = nullptr;
        _doing.clear();
        return;
    }
    Step& step = _plan[_next];
    if (_stepStarted < 0.0) _stepStarted = Now();
    if (RunStep(step)) {
        if (_current == nullptr) return;  // the step failed and dropped the plan
        if (step.done) step.done();
        ++_next;
        _stepStarted = -1.0;
    }
}

bool Autoplay::RunStep(Step& step) {
    const double waited = Now() - _stepStarted;
    switch (step.kind) {
        case Step::Kind::Walk: {
            if (step.until && step.until()) {
                _walking = false;
                return true;
            }
            const SceneObject* target = _session.GetWorld().FindPath(step.path);
            if (target == nullptr || !target->ActiveInHierarchy()) {
                DropPlan("what it walked to is gone");
                return true;
            }
            if (Distance(PlayerAt(), target->Position()) <= step.reach) {
                _walking = false;
                return true;
            }
            // Walking to something that moves follows it: the path is laid again every second.
            const bool relay = !_walking || std::fmod(waited, 1.0) < Session::kFixedStep;
            if (relay) {
                // Something one only needs to come near (a person, who is solid) is walked up to from
                // this side, to a point just within reach.
                Vector3 aim = target->Position();
                if (step.reach > kArrived) {
                    const Vector3 away = PlayerAt() - aim;
                    const float length = glm::length(Vector2(away.x, away.z));
                    if (length > 1e-3f) aim += Vector3(away.x, 0.0f, away.z) * ((step.reach - 0.2f) / length);
                }
                if (!_inputs.Apply(input::WalkTo{aim}).Applied()) {
                    DropPlan("no path to walk");
                    return true;
                }
                _walking = true;
            }
            if (const ThirdPersonController* controller = _inputs.Controls().Controller(_session.GetWorld());
                controller != nullptr && controller->HasArrived() && waited > 0.5) {
                _walking = false;
                return true;
            }
            if (waited > kWalkLimit) {
                DropPlan("the walk took too long");
                return true;
            }
            return false;
        }
        case Step::Kind::Chase: {
            if (step.until()) {
                _walking = false;
                return true;
            }
            const SceneObject* target = Seen(step.path);
            if (target == nullptr || waited > step.seconds) {
                DropPlan("the chase was lost");
                return true;
            }
            const bool close = Distance(PlayerAt(), target->Position()) <= kReach;
            // Close enough: face the runner and swing. The swing goes to the character's own attack
            // input, since the hub keeps its on-screen attack button for fights.
            if (close && std::fmod(waited, 0.25) < Session::kFixedStep) {
                _inputs.Apply(input::WalkTo{target->Position()});
                _inputs.Apply(input::Controller{ControllerInput::Attack, ControllerPress::Tap});
            }
            if (!close && std::fmod(waited, 0.5) < Session::kFixedStep) {
                _inputs.Apply(input::WalkTo{target->Position()});
                _walking = true;
            }
            return false;
        }
        case Step::Kind::Spar: {
            if (step.until()) {
                _inputs.Apply(input::Move{Vector2(0.0f)});
                if (_walking) _inputs.Apply(input::WalkTo{PlayerAt()});
                _walking = false;
                return true;
            }
            const SceneObject* target = Seen(step.path);
            if (target == nullptr || waited > step.seconds) {
                _inputs.Apply(input::Move{Vector2(0.0f)});
                DropPlan("the fight was lost sight of");
                return true;
            }
            const Vector3 to = target->Position() - PlayerAt();
            const float d = glm::length(Vector2(to.x, to.z));
            const double beat = std::fmod(waited, kSparBeat);
            if (d > kSparFar || d < kSparNear) {
                // Out of reach, or so close the swing would pass over them: walk to a swing's length.
                const Vector2 away = d > 1e-3f ? Vector2(-to.x, -to.z) / d : Vector2(1.0f, 0.0f);
                const Vector3 stand = target->Position() + Vector3(away.x, 0.0f, away.y) * kSparAt;
                if (!_walking || beat < Session::kFixedStep) {
                    _inputs.Apply(input::WalkTo{stand});
                    _walking = true;
                }
                return false;
            }
            if (_walking) _inputs.Apply(input::WalkTo{PlayerAt()});
            _walking = false;
            // A step towards them turns the character to face them; the swing comes the frame after.
            if (beat < Session::kFixedStep) {
                _inputs.Apply(input::Move{Vector2(to.x, to.z) / d});
            } else if (beat < 2.0 * Session::kFixedStep) {
                _inputs.Apply(input::Move{Vector2(0.0f)});
                _inputs.Apply(input::Controller{ControllerInput::Attack, ControllerPress::Tap});
            }
            return false;
        }
        case Step::Kind::Press: {
            const InputOutcome outcome = _inputs.Apply(input::Press{step.path});
            if (!outcome.Applied()) DropPlan(("press " + step.path + ": " + outcome.why).c_str());
            return true;
        }
        case Step::Kind::PressIfShown:
            if (CanPress(step.path) && (!step.until || step.until())) _inputs.Apply(input::Press{step.path});
            return true;
        case Step::Kind::Face: {
            // A short step towards it turns the character to face it.
            const SceneObject* target = Seen(step.path);
            if (target == nullptr) return true;
            const Vector3 to = target->Position() - PlayerAt();
            const float length = glm::length(Vector2(to.x, to.z));
            const bool turning = waited < 0.1 && length > 1e-3f;
            _inputs.Apply(input::Move{turning ? Vector2(to.x, to.z) / length : Vector2(0.0f)});
            return !turning;
        }
        case Step::Kind::TriggerIfShown:
            if (_inputs.Controls().ShownButton(_session.GetWorld(), step.action) != nullptr)
                _inputs.Apply(input::Trigger{step.action});
            return true;
        case Step::Kind::Trigger: {
            if (!_inputs.Apply(input::Trigger{step.action}).Applied())
                DropPlan("the shared button is not shown");
            return true;
        }
        case Step::Kind::Type: {
            const InputOutcome outcome = _inputs.Apply(input::EnterText{step.path, step.text, true});
            if (!outcome.Applied()) DropPlan(("type: " + outcome.why).c_str());
            return true;
        }
        case Step::Kind::Pointer:
            _inputs.Apply(input::Pointer{step.phase, step.at});
            return true;
        case Step::Kind::Hold: {
            const bool over = step.until() || waited > step.seconds;
            _inputs.Apply(input::Hold{HeldAction::Attack, !over});
            return over;
        }
        case Step::Kind::Wait:
            return waited >= step.seconds;
        case Step::Kind::WaitFor:
            if (step.until()) return true;
            if (waited > step.seconds) {
                DropPlan("what it waited for did not come");
                return true;
            }
            return false;
    }
    return true;
}

}  // namespace lh
