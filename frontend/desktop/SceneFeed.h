// What the renderer draws of the world each frame: every live primitive plus the desktop's effects.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "frontend/desktop/DrawList.h"
#include "frontend/desktop/ModelPose.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

class Assets;
class Camera;
struct LoadedModel;
struct Material;
class Materials;
class Renderable;
class SceneObject;
class World;
struct Cue;

// Adds a model's pieces at `frame`, posed when a pose is given and painted: pieces whose file material
// the game defines take it ("Screen" takes ScreenOn or ScreenOff), the rest `own` when given, else
// their painted colours.
void AppendModel(const LoadedModel& model, const glm::mat4& frame, const PoseState* pose, const Material* own,
                 const Materials* materials, bool screensOn, Assets* assets, std::vector<DrawInstance>& out);

// Reads the world into the renderer's draw list. Every live Renderable that names a model the assets
// can load is drawn as that model, posed by what its object is doing (ModelPoser); every other one at
// its object's world transform times its primitive size, in its material's colour and texture when it
// names one that exists (else its own colour), and every live LineBetween as a thin bar. What the game
// tells it on the world's cue queue (platform/core/Cues.h) it draws with the desktop's own effects:
//   - a "Fire" or "Coins" effect running at an object (EffectStarted until EffectStopped) is drawn in
//     place of that object's primitives: flickering flames while the object is shown, or nothing (the
//     coins are the game's stand-in for the coin flights);
//   - "ScreensOn" at a station's spot lights the screens of the models standing there;
//   - a burst (the task-complete effect) plays once where it was raised; the object standing in for it
//     is never drawn itself;
//   - coins fly from where they start to the cash counter on screen;
//   - "Appear" at a model (a just-bought part or decoration) grows it from nothing to its size about its
//     own origin over half a second of game time;
//   - "Spray" at an extinguisher's jet draws a stream of droplets from the extinguisher out through the
//     jet in place of the jet's own look;
//   - confirmations and notices are kept a few seconds as toasts for the interface to show.
// Every live Marker with a ring gets that ring on the floor under it.
// It reads no game class: only the cues and the engine's components.
class SceneFeed {
  public:
    // What the last Build added.
    struct Stats {
        int primitives = 0;  // the game's Renderables drawn as primitives
        int models = 0;      // the game's Renderables drawn as models
        int lines = 0;
        int fires = 0;
        int bursts = 0;
        int coinFlights = 0;
        int appearing = 0;   // models still growing in
        int seeThrough = 0;  // instances drawn see-through
        int hidden = 0;      // Renderables left out of the picture
        int rings = 0;
        int sprays = 0;
    };

    // A confirmation or a notice the interface shows for a few seconds.
    struct Toast {
        std::string text;
        bool confirmation = false;  // a purchase that went through; else a notice
        int price = 0;              // a confirmation's price
        double startedAt = 0.0;     // clock
    };
    // How long a toast shows, s; it fades over the last of them.
    static constexpr double kToastSeconds = 3.0;
    // The most toasts shown at once; a newer one pushes the oldest out.
    static constexpr std::size_t kMostToasts = 3;

    // How long a model takes to grow in when it appears, s of game time.
    static constexpr float kAppearSeconds = 0.5f;

    // Rebuilds `out` for this frame. `clock` is any running real-time clock in seconds; the effects are
    // timed by it.
    void Build(World& world, const Camera& camera, double clock, std::vector<DrawInstance>& out);

    // Where texture names become the renderer's handles; without one (tests) everything draws untextured.
    void SetAssets(Assets* assets) { _assets = assets; }

    // How much of a see-through object still shows: its colour's alpha is scaled by this.
    static constexpr float kSeeThroughAlpha = 0.28f;
    // How long an object takes to fade to see-through, or back, s of the clock.
    static constexpr float kFadeSeconds = 0.25f;
    // At most this many objects fade at once; more are drawn as they are.
    static constexpr int kMaxFading = 16;
    // The objects that should be see-through, with everything under them (the walls between the eye
    // and the player): they fade to it over kFadeSeconds, and the ones left out fade back. And the one
    // left out of the picture with everything under it. Both are read at the next Build and must live
    // until then.
    void SetSeeThrough(std::span<const SceneObject* const> objects) { _seeThrough = objects; }
    void SetHidden(const SceneObject* object) { _hidden = object; }

    // Where coins fly to: the cash counter, in the camera's viewport units.
    void SetCoinTarget(const glm::vec2& screen) { _coinTarget = screen; }
    // 0..1: high just after coins reached the counter, fading over half a second, so the HUD can pulse.
    float CounterPulse(double clock) const;
    // What the last Build added.
    const Stats& LastStats() const { return _stats; }
    // The toasts still showing at the last Build, oldest first.
    const std::vector<Toast>& Toasts() const { return _toasts; }

    // The model matrix a Renderable is drawn with: its object's world transform times the primitive's
    // size (sizes as Renderable.h states them, over the unit shapes of DrawList.h).
    static glm::mat4 ModelOf(const Renderable& renderable);
    // Where a renderable's model stands in its object's frame: the bottom of its primitive's box.
    static Vector3 FootOf(const Renderable& renderable);
    // The renderer's shape for a scene shape.
    static Shape ShapeOf(int renderShape);

    // The effect names the feed draws itself (the names the game raises).
    static constexpr std::string_view kFireEffect = "Fire";
    static constexpr std::string_view kAppearEffect = "Appear";
    static constexpr std::string_view kScreensOnEffect = "ScreensOn";
    static constexpr std::string_view kSprayEffect = "Spray";

  private:
    // An effect the game started at an object and has not stopped.
    struct Effect {
        Ref<SceneObject> object;
        std::string_view name;
    };
    // A burst the game raised.
    struct Burst {
        Ref<SceneObject> object;  // what stands in for it in the scene; may be none
        Vector3 position{0.0f};
        double startedAt = 0.0;  // clock
        glm::vec4 color{1.0f};
    };
    // Coins on their way to the counter.
    struct CoinFlight {
        Vector3 from{0.0f};
        double startedAt = 0.0;
        int coins = 0;
    };
    // A model growing in after appearing, and the scale about its origin it is drawn with this frame.
    struct Appearing {
        Ref<SceneObject> model;
        double startedAt = 0.0;  // game time
        glm::mat4 growth{1.0f};
    };

    // Takes the cues raised since the last frame.
    void TakeCues(World& world, double clock);
    // Notes the objects the running effects stand in for, and adds the fires.
    void CollectStandIns(double clock, std::vector<DrawInstance>& out);
    // Adds the running bursts.
    void UpdateBursts(double clock, std::vector<DrawInstance>& out);
    // Adds the rings of the live markers that have one.
    void AddRings(World& world, double clock, std::vector<DrawInstance>& out);
    // Keeps a toast, pushing the oldest out when there are too many.
    void KeepToast(const Cue& cue, double clock);
    // Adds the coins in flight.
    void UpdateCoins(const Camera& camera, double clock, std::vector<DrawInstance>& out);
    // True when the object or one of its parents is a stand-in.
    bool StandsIn(const SceneObject& object) const;
    // Moves each fading object's alpha on toward where it is going, takes on the newly see-through
    // ones and forgets those back to solid.
    void UpdateFading(double clock);
    // The alpha scale for an object: the lowest of the fading objects it is, or is under; 1 for none.
    float FadeOf(const SceneObject& object) const;
    // Works out this frame's growth of the models still growing in.
    void CollectAppearing(const World& world);
    // The growth a primitive on this object takes from an appearing model above it; null for none.
    const glm::mat4* AppearingGrowth(const SceneObject& object) const;

    // The instance of a renderable as its material (or its own colour) paints it.
    DrawInstance Painted(const Renderable& renderable, const Materials* materials) const;

    // True when the object stands at a station whose screens are lit (open to customers).
    bool OnOpenStation(const SceneObject& object) const;
    // Adds every piece of a renderable's model, posed and painted.
    void AddModel(const Renderable& renderable, const LoadedModel& model, const Materials* materials,
                  const glm::mat4* growth, double clock, std::vector<DrawInstance>& out);

    Assets* _assets = nullptr;
    ModelPoser _poser;
    std::unordered_set<const SceneObject*> _standIns;
    std::vector<Effect> _effects;
    std::vector<Burst> _bursts;
    std::vector<CoinFlight> _flights;
    std::vector<Appearing> _appearing;
    std::vector<Toast> _toasts;
    Vector3 _lastCameraTarget{0.0f};
    // An object fading to see-through or back to solid.
    struct Fading {
        Ref<const SceneObject> object;
        float alpha = 1.0f;
    };
    std::span<const SceneObject* const> _seeThrough;
    const SceneObject* _hidden = nullptr;
    std::array<Fading, kMaxFading> _fading{};
    int _fadingCount = 0;
    double _fadeClock = 0.0;
    glm::vec2 _coinTarget{60.0f, 40.0f};
    double _lastLanding = -100.0;
    Stats _stats;
};

}  // namespace lh
