// Reading the world's primitives, models and lines, and the game's cues (fires, bursts, coins, parts
// growing in, lit screens), into the frame's draw list.
#include "frontend/desktop/SceneFeed.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "frontend/desktop/Assets.h"
#include "frontend/desktop/Camera.h"
#include "frontend/desktop/Effects.h"
#include "frontend/desktop/Palette.h"
#include "platform/core/Cues.h"
#include "platform/core/World.h"
#include "platform/scene/Materials.h"
#include "platform/scene/Renderable.h"
#include "platform/ui/LineBetween.h"
#include "platform/ui/Marker.h"

namespace lh {
namespace {

// Turns the world's state and its queued cues into one flat list of draw instances per frame.
// Build drains the cues into lists that persist between frames (effects, bursts, coin flights,
// growing models, toasts), then ages those lists and emits what they draw. Along the way it fills
// _standIns, the objects whose own look an effect replaces, and only afterwards walks the
// Renderables, so that each can be skipped, grown or faded by what was gathered. Growth runs on
// game time, everything else on the clock passed in.
glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A bar of `width` from a to b, as a box whose frame stays right-handed so culling keeps its outside.
bool LineModel(const Vector3& a, const Vector3& b, float width, glm::mat4& model) {
    // The bar's length runs along z, so the matrix columns are x and y scaled by the width and z
    // scaled by the length, with the midpoint as translation. A bar from (0,0,0) to (0,0,4) gets z
    // = (0,0,4) and centre (0,0,2). When the ends nearly meet there is no direction to normalise,
    // so the function returns false and leaves `model` unwritten; the caller must then skip the
    // line.
    const Vector3 along = b - a;
    const float length = glm::length(along);
    if (length < 1e-4f) return false;
    const Vector3 z = along / length;
    // A nearly vertical bar would be parallel to the usual up vector, making the cross product
    // almost zero and its normalisation meaningless, so x serves as the helper axis there.
    const Vector3 up = std::abs(z.y) > 0.99f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 x = glm::normalize(glm::cross(up, z));
    const Vector3 y = glm::cross(z, x);
    const float w = std::max(width, 0.005f);
    model = glm::mat4(glm::vec4(x * w, 0.0f), glm::vec4(y * w, 0.0f), glm::vec4(z * length, 0.0f),
                      glm::vec4((a + b) * 0.5f, 1.0f));
    return true;
}

// How many coins a payout sends: a few for small sums, a handful more for big ones.
int CoinsFor(int amount) {
    // Grows with the logarithm of the sum: 100 gives 3 + 6 = 9 coins, 1 gives 3 and is raised to
    // 4, and 512 or more stays at 12. The inner max keeps zero and negative sums away from the
    // logarithm.
    return std::clamp(3 + static_cast<int>(std::log2(static_cast<float>(std::max(amount, 1)))), 4, 12);
}

}  // namespace

// Takes a plain int, so a value matching no enumerator is possible; it leaves the switch and
// becomes a box.
Shape SceneFeed::ShapeOf(int renderShape) {
    switch (static_cast<RenderShape>(renderShape)) {
        case RenderShape::Cylinder:
            return Shape::Cylinder;
        case RenderShape::Capsule:
            return Shape::Capsule;
        case RenderShape::Sphere:
            return Shape::Sphere;
        case RenderShape::Plane:
            return Shape::Plane;
        case RenderShape::Box:
            break;
    }
    return Shape::Box;
}

// The size is multiplied in on the right, so it stretches the unit shape in the object's own axes
// before the world transform places it. A cylinder 3 high gets a y scale of 1.5. A sphere reads
// only size.x, and a plane ignores size.y.
glm::mat4 SceneFeed::ModelOf(const Renderable& renderable) {
    const Vector3& s = renderable.size;
    Vector3 scale = s;
    switch (renderable.shape) {
        case RenderShape::Box:
            break;
        case RenderShape::Cylinder:
        case RenderShape::Capsule:
            scale = {s.x, s.y * 0.5f, s.z};  // the unit shapes are 2 tall
            break;
        case RenderShape::Sphere:
            scale = Vector3(s.x);
            break;
        case RenderShape::Plane:
            scale = {s.x * 0.1f, 1.0f, s.z * 0.1f};  // the unit plane is 10 x 10
            break;
    }
    return glm::scale(renderable.GameObject().LocalToWorld(), scale);
}

// Starts from the renderable's own colour and returns that as soon as a step fails: no material
// named, no material table, or a name the table lacks. A material that is found replaces the
// colour outright rather than tinting it.
DrawInstance SceneFeed::Painted(const Renderable& renderable, const Materials* materials) const {
    DrawInstance d{ShapeOf(static_cast<int>(renderable.shape)), ModelOf(renderable),
                   ToVec4(renderable.color)};
    if (renderable.material.empty() || materials == nullptr) return d;
    const Material* material = materials->Find(renderable.material);
    if (material == nullptr) return d;
    d.color = ToVec4(material->color);
    d.tiling = material->tiling;
    d.emission = material->emission;
    if (_assets != nullptr) d.texture = _assets->Texture(material->mainTexture);
    return d;
}

void AppendModel(const LoadedModel& model, const glm::mat4& frame, const PoseState* pose, const Material* own,
                 const Materials* materials, bool screensOn, Assets* assets, std::vector<DrawInstance>& out) {
    for (const LoadedModel::Piece& piece : model.pieces) {
        DrawInstance d;
        d.mesh = piece.mesh;
        d.model = frame * piece.rest;
        // Multiplied last, so the turn acts first, in the piece's own space, before its rest
        // placement and the model's frame carry it into the world.
        if (pose != nullptr) d.model = d.model * ModelPoser::JointTurn(piece.joint, *pose);
        d.boundingRadius = std::max(piece.radius, 0.01f);
        // A piece whose file material the game defines takes it (screens follow their station: lit
        // while it is open to customers); the rest take the renderable's own material when it has one,
        // and otherwise show their painted colours as they are.
        const Material* look = nullptr;
        if (materials != nullptr) {
            if (piece.material == "Screen")
                look = materials->Find(screensOn ? "ScreenOn" : "ScreenOff");
            else
                look = materials->Find(piece.material);
        }
        // A screen piece also ends up here when its lit or unlit material isn't defined. If `own`
        // is null too, the instance keeps the default colour, tiling and texture of DrawInstance.
        if (look == nullptr) look = own;
        if (look != nullptr) {
            d.color = ToVec4(look->color);
            d.tiling = look->tiling;
            d.emission = look->emission;
            if (assets != nullptr) d.texture = assets->Texture(look->mainTexture);
        }
        out.push_back(d);
    }
}

// The offset is in the object's local space, because AddModel applies it inside LocalToWorld. It
// assumes the primitive is centred on its origin, so a box 2 high has its foot at y = -1, while a
// flat plane's foot is the origin itself.
Vector3 SceneFeed::FootOf(const Renderable& renderable) {
    switch (renderable.shape) {
        case RenderShape::Plane:
            return Vector3(0.0f);
        case RenderShape::Sphere:
            return {0.0f, -renderable.size.x * 0.5f, 0.0f};
        default:
            return {0.0f, -renderable.size.y * 0.5f, 0.0f};
    }
}

// Looks at the object and at most three of its ancestors, since the effect is raised at the
// station's spot while the models hang somewhere below it. A model nested deeper than that shows
// unlit screens.
bool SceneFeed::OnOpenStation(const SceneObject& object) const {
    int depth = 0;
    for (const SceneObject* at = &object; at != nullptr && depth < 4; at = at->Parent(), ++depth) {
        for (const Effect& e : _effects) {
            if (e.name == kScreensOnEffect && e.object.Get() == at) return true;
        }
    }
    return false;
}

void SceneFeed::AddModel(const Renderable& renderable, const LoadedModel& model, const Materials* materials,
                         const glm::mat4* growth, double clock, std::vector<DrawInstance>& out) {
    const SceneObject& object = renderable.GameObject();
    const PoseState& pose = _poser.Update(object, model.build, clock);
    glm::mat4 frame = glm::translate(object.LocalToWorld(), FootOf(renderable));
    if (growth != nullptr) {
        // A part's model stands at its station's spot and carries its own place on the desk, so it grows
        // about the middle of what is drawn rather than about the spot on the floor.
        const float k = glm::length(glm::vec3((*growth)[0]));
        // k is the uniform scale read back from the first column of the growth matrix, whose
        // translation is dropped. The centre is the middle of the model's bounds taken to world
        // space, and must be computed before the frame is rescaled below.
        const glm::vec3 centre =
            glm::vec3(frame * glm::vec4((model.boundsMin + model.boundsMax) * 0.5f, 1.0f));
        frame = glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), glm::vec3(k)) *
                glm::translate(glm::mat4(1.0f), -centre) * frame;
    }
    // Applied on the right, after the growth, so the body's offset is in model space and shrinks
    // along with a model still growing in.
    frame = frame * ModelPoser::BodyOffset(pose);
    const Material* own =
        materials != nullptr && !renderable.material.empty() ? materials->Find(renderable.material) : nullptr;
    const bool screensOn = OnOpenStation(object);
    // People and the robot get a soft dark patch on the floor under them, which ties them to the
    // ground where a real shadow would.
    if (pose.motion != Motion::Door && model.pieces.size() >= 4 && model.boundsMax.y > 0.8f) {
        const Vector3 at = object.Position();
        const float reach =
            std::max(model.boundsMax.x - model.boundsMin.x, model.boundsMax.z - model.boundsMin.z);
        const float radius =
            pose.motion == Motion::KnockedDown ? 1.1f : std::clamp(reach * 0.75f, 0.45f, 0.9f);
        // The unit cylinder is 2 tall, so a scale of 0.004 makes a disc 0.008 thick, floating from
        // 0.008 to 0.016 above the object's position and so clear of a floor at that height. It
        // goes into the same list as the pieces, so Build fades it together with them.
        DrawInstance shadow{Shape::Cylinder,
                            glm::scale(glm::translate(glm::mat4(1.0f), {at.x, at.y + 0.012f, at.z}),
                                       {radius, 0.004f, radius}),
                            {0.16f, 0.15f, 0.15f, 1.0f}};
        shadow.emission = 1.0f;
        out.push_back(shadow);
    }
    AppendModel(model, frame, &pose, own, materials, screensOn, _assets, out);
}

bool SceneFeed::StandsIn(const SceneObject& object) const {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (_standIns.contains(at)) return true;
    }
    return false;
}

void SceneFeed::TakeCues(World& world, double clock) {
    Cues* cues = world.GetService<Cues>();
    if (cues == nullptr) return;
    cues->Drain([&](const Cue& cue) {
        SceneObject* at = cue.at.Get();
        switch (cue.kind) {
            case CueKind::EffectStarted:
                if (at == nullptr) break;
                // An appearance raised again for the same model drops the old entry and starts the
                // growth over. It keeps cue.time rather than `clock`, because CollectAppearing
                // measures against the world's time. Other effects ignore a repeated start, so a
                // fire can't be listed and drawn twice.
                if (cue.effect == kAppearEffect) {
                    std::erase_if(_appearing, [at](const Appearing& a) { return a.model.Get() == at; });
                    _appearing.push_back({at, cue.time});
                } else if (std::none_of(_effects.begin(), _effects.end(), [&](const Effect& e) {
                               return e.object.Get() == at && e.name == cue.effect;
                           })) {
                    // Effect holds the name as a string_view, so the characters behind it have to
                    // outlive this entry.
                    _effects.push_back({at, cue.effect});
                }
                break;
            case CueKind::EffectStopped:
                std::erase_if(_effects,
                              [&](const Effect& e) { return e.object.Get() == at && e.name == cue.effect; });
                break;
            case CueKind::Burst: {
                Burst burst;
                burst.object = at;
                burst.position = cue.position;
                burst.startedAt = clock;
                // The burst borrows its colour from the object standing in for it, and is yellow
                // when there is no object or no Renderable on it.
                const auto* look = at != nullptr ? at->GetComponentInChildren<Renderable>(true) : nullptr;
                burst.color = look != nullptr ? ToVec4(look->color) : Palette::kYellow;
                // Shown again, a burst starts over: one at a time per object.
                std::erase_if(_bursts,
                              [at](const Burst& b) { return at != nullptr && b.object.Get() == at; });
                _bursts.push_back(std::move(burst));
                break;
            }
            case CueKind::Coins: {
                const SceneObject* from = cue.at.Get();
                // Coins rise from 1.2 above the object that paid. Without an object they start at
                // the camera's target, which Build stores before it drains the cues.
                const Vector3 start =
                    from != nullptr ? from->Position() + Vector3(0.0f, 1.2f, 0.0f) : _lastCameraTarget;
                _flights.push_back({start, clock, CoinsFor(cue.amount)});
                break;
            }
            case CueKind::Confirmation:
            case CueKind::Notice:
                KeepToast(cue, clock);
                break;
        }
    });
}

void SceneFeed::KeepToast(const Cue& cue, double clock) {
    // Removing one entry is enough, because toasts are only added here, one at a time, so the list
    // never exceeds the limit.
    if (_toasts.size() >= kMostToasts) _toasts.erase(_toasts.begin());
    _toasts.push_back({std::string(cue.text), cue.kind == CueKind::Confirmation, cue.amount, clock});
}

void SceneFeed::AddRings(World& world, double clock, std::vector<DrawInstance>& out) {
    for (Component* c : world.ComponentsOfType(TypeOf<Marker>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto& marker = static_cast<const Marker&>(*c);
        if (marker.ring <= 0.0f) continue;
        AddRing(out, marker.GameObject().Position(), marker.ring, ToVec4(marker.ringColor),
                static_cast<float>(clock));
        ++_stats.rings;
    }
}

void SceneFeed::CollectStandIns(double clock, std::vector<DrawInstance>& out) {
    // The set is rebuilt from nothing each frame, so this must run before UpdateBursts, which adds
    // its own objects to it. Effects whose object has died are dropped here, since no stop cue may
    // ever name them.
    _standIns.clear();
    std::erase_if(_effects, [](const Effect& e) { return !e.object; });
    for (const Effect& effect : _effects) {
        // Lit screens only change how a station's model is painted.
        if (effect.name == kScreensOnEffect) continue;
        const SceneObject* object = effect.object.Get();
        if (object == nullptr) continue;
        // Listed before the active check and before the effect's name is examined, so an effect
        // that draws nothing, such as the coins, still hides its object's primitives.
        _standIns.insert(object);
        if (!object->ActiveInHierarchy()) continue;
        if (effect.name == kSprayEffect) {
            // The jet sits ahead of the extinguisher; the spray leaves the extinguisher through it and
            // reaches on past it, to about where the jet's volume ends.
            const SceneObject* nozzle = object->Parent();
            // The parent's position is the spray's source. With no parent the source is the object
            // itself, the reach comes out as 0 and the spray is skipped, which also avoids
            // dividing by zero. With the jet 0.5 ahead, the droplets start 0.2 along the line and
            // are given a reach of 1.3.
            const Vector3 from = nozzle != nullptr ? nozzle->Position() : object->Position();
            Vector3 along = object->Position() - from;
            const float reach = glm::length(along);
            if (reach < 1e-3f) continue;
            along /= reach;
            AddSpray(out, from + along * 0.2f, along, reach * 2.6f, static_cast<float>(clock));
            ++_stats.sprays;
            continue;
        }
        if (effect.name != kFireEffect) continue;
        // The stand-in is a ball about the size of the blaze; the flames rise from its bottom.
        float size = 1.0f;
        if (const auto* ball = object->GetComponent<Renderable>())
            size = std::max(0.4f, ball->size.y * object->LossyScale().y);
        // Flames reach well above the ball they stand in for, so a burning station reads from across
        // the room.
        const Vector3 centre = object->Position();
        // A ball 1 high centred at y = 1 gets flames based at y = 0.5 with a size of 1.6.
        AddFire(out, centre - Vector3(0.0f, size * 0.5f, 0.0f), size * 1.6f, static_cast<float>(clock));
        ++_stats.fires;
    }
}

void SceneFeed::CollectAppearing(const World& world) {
    // Finished entries are erased first, so a fully grown model finds no growth matrix and is
    // drawn with its plain transform.
    const double now = world.GetTime().time;
    std::erase_if(_appearing, [now](const Appearing& a) {
        return !a.model || now - a.startedAt >= static_cast<double>(kAppearSeconds);
    });
    int growing = 0;
    for (Appearing& a : _appearing) {
        const SceneObject* model = a.model.Get();
        if (model == nullptr || !model->ActiveInHierarchy()) {
            a.growth = glm::mat4(1.0f);
            continue;
        }
        const float t = static_cast<float>((now - a.startedAt) / static_cast<double>(kAppearSeconds));
        // Fast at first, settling into its size.
        const float grown = 1.0f - std::pow(1.0f - std::max(t, 0.0f), 3.0f);
        // The easing is 1 - (1 - t)^3: halfway through, at t = 0.5, the model already stands at
        // 0.875 of its size. The matrix below scales about this world position, so users must
        // multiply it on the left of a world transform. Its floor of 0.02 keeps the scale from
        // collapsing to zero on the first frame.
        const glm::vec3 origin = model->Position();
        a.growth = glm::translate(glm::mat4(1.0f), origin) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(std::max(grown, 0.02f))) *
                   glm::translate(glm::mat4(1.0f), -origin);
        ++growing;
    }
    _stats.appearing = growing;
}

// Walks upward, so the nearest appearing ancestor wins and growths don't compound. The pointer
// leads into _appearing and holds only until that vector next changes.
const glm::mat4* SceneFeed::AppearingGrowth(const SceneObject& object) const {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const Appearing& a : _appearing) {
            if (a.model.Get() == at) return &a.growth;
        }
    }
    return nullptr;
}

void SceneFeed::UpdateBursts(double clock, std::vector<DrawInstance>& out) {
    // A burst with an object stays listed while the object lives, so that object never shows itself.
    std::erase_if(_bursts,
                  [clock](const Burst& b) { return !b.object && clock - b.startedAt > kBurstSeconds; });
    for (Burst& burst : _bursts) {
        if (const SceneObject* object = burst.object.Get()) {
            // Added even after the burst has played out and while the object is inactive, which is
            // why such a burst must stay in the list.
            _standIns.insert(object);
            if (!object->ActiveInHierarchy()) continue;
        }
        if (AddBurst(out, burst.position, static_cast<float>(clock - burst.startedAt), burst.color))
            ++_stats.bursts;
    }
}

void SceneFeed::UpdateCoins(const Camera& camera, double clock, std::vector<DrawInstance>& out) {
    // The predicate also records the landing, so the counter's pulse begins to fade from the frame
    // in which the last coin arrives.
    std::erase_if(_flights, [&](const CoinFlight& f) {
        const bool over = clock - f.startedAt >= CoinFlightSeconds(f.coins);
        if (over) _lastLanding = clock;
        return over;
    });
    for (const CoinFlight& flight : _flights) {
        const float age = static_cast<float>(clock - flight.startedAt);
        if (AddCoinFlight(out, camera, flight.from, _coinTarget, age, flight.coins)) ++_stats.coinFlights;
        // The first coin lands after one flight time; the counter pulses from then on.
        if (age >= kCoinFlightSeconds) _lastLanding = std::max(_lastLanding, clock);
    }
}

float SceneFeed::CounterPulse(double clock) const {
    const double since = clock - _lastLanding;
    // Falls linearly from 1 to 0 in half a second, so 0.25 s after a landing it gives 0.5. While
    // coins keep landing, UpdateCoins moves the landing time along and holds the pulse at 1.
    if (since < 0.0 || since > 0.5) return 0.0f;
    return static_cast<float>(1.0 - since / 0.5);
}

void SceneFeed::UpdateFading(double clock) {
    // Alpha covers 1 - 0.28 = 0.72 in 0.25 s, or 2.88 per second, which is 0.048 for a frame of
    // 1/60 s. The clamp ignores a clock that runs backwards and limits a long gap, such as the one
    // before the first frame, to a second.
    const float step = static_cast<float>(std::clamp(clock - _fadeClock, 0.0, 1.0)) *
                       (1.0f - kSeeThroughAlpha) / kFadeSeconds;
    _fadeClock = clock;
    const auto wanted = [&](const SceneObject* object) {
        return std::find(_seeThrough.begin(), _seeThrough.end(), object) != _seeThrough.end();
    };
    int kept = 0;
    // Compacts the array in place: entries whose object is gone or is solid again are passed over,
    // and the rest slide down. `kept` never exceeds `k`, so no unread entry is overwritten.
    for (int k = 0; k < _fadingCount; ++k) {
        Fading& f = _fading[static_cast<std::size_t>(k)];
        const SceneObject* object = f.object.Get();
        if (object == nullptr) continue;
        f.alpha =
            wanted(object) ? std::max(kSeeThroughAlpha, f.alpha - step) : std::min(1.0f, f.alpha + step);
        if (f.alpha >= 1.0f) continue;
        if (kept != k) _fading[static_cast<std::size_t>(kept)] = std::move(f);
        ++kept;
    }
    // Resets the vacated slots so that they don't hold on to stale references.
    for (int k = kept; k < _fadingCount; ++k) _fading[static_cast<std::size_t>(k)] = Fading{};
    _fadingCount = kept;
    for (const SceneObject* object : _seeThrough) {
        // With all slots taken, a further object stays solid and is tried again each frame while
        // it is still asked for.
        if (object == nullptr || _fadingCount == kMaxFading) continue;
        const auto listed = _fading.begin() + _fadingCount;
        if (std::any_of(_fading.begin(), listed, [&](const Fading& f) { return f.object.Get() == object; }))
            continue;
        // A wall that has only just come between starts solid and fades from the next frame on.
        _fading[static_cast<std::size_t>(_fadingCount++)] = Fading{object, 1.0f};
    }
}

// Takes the minimum instead of the product, so an object under two fading ancestors doesn't turn
// fainter than the fainter of them.
float SceneFeed::FadeOf(const SceneObject& object) const {
    float alpha = 1.0f;
    for (int k = 0; k < _fadingCount; ++k) {
        const Fading& f = _fading[static_cast<std::size_t>(k)];
        if (f.alpha < alpha && f.object.Get() != nullptr && object.IsChildOf(*f.object.Get()))
            alpha = f.alpha;
    }
    return alpha;
}

void SceneFeed::Build(World& world, const Camera& camera, double clock, std::vector<DrawInstance>& out) {
    out.clear();
    _stats = {};
    _lastCameraTarget = camera.Target();
    TakeCues(world, clock);
    UpdateFading(clock);
    CollectStandIns(clock, out);
    UpdateBursts(clock, out);
    UpdateCoins(camera, clock, out);
    // A showcase shot leaves out the player, and with them the ring where they act.
    if (!camera.InShowcase()) AddRings(world, clock, out);
    std::erase_if(_toasts, [clock](const Toast& t) { return clock - t.startedAt >= kToastSeconds; });
    CollectAppearing(world);

    const Materials* materials = Materials::Of(world);
    for (Component* c : world.ComponentsOfType(TypeOf<Renderable>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto& renderable = static_cast<const Renderable&>(*c);
        const SceneObject& object = renderable.GameObject();
        // Depends on CollectStandIns and UpdateBursts having both run this frame.
        if (!_standIns.empty() && StandsIn(object)) continue;
        if (_hidden != nullptr && object.IsChildOf(*_hidden)) {
            ++_stats.hidden;
            continue;
        }
        // One Renderable may append many instances, a shadow and every piece of a model, so the
        // start is remembered and the fade below covers exactly those added since.
        const std::size_t first = out.size();
        const glm::mat4* growth = _appearing.empty() ? nullptr : AppearingGrowth(object);
        if (const LoadedModel* model = _assets != nullptr ? _assets->Model(renderable.model) : nullptr) {
            AddModel(renderable, *model, materials, growth, clock, out);
            ++_stats.models;
        } else {
            DrawInstance d = Painted(renderable, materials);
            if (growth != nullptr) d.model = *growth * d.model;
            out.push_back(d);
            ++_stats.primitives;
        }
        if (_fadingCount > 0) {
            if (const float alpha = FadeOf(object); alpha < 1.0f) {
                // Scales the alpha that painting gave, so glass at 0.5 under a fully faded wall
                // ends at 0.14. An alpha below 1 is also what moves an instance into the
                // renderer's blended pass.
                for (std::size_t k = first; k < out.size(); ++k) out[k].color.a *= alpha;
                _stats.seeThrough += static_cast<int>(out.size() - first);
            }
        }
    }
    _poser.Sweep(clock);
    for (Component* c : world.ComponentsOfType(TypeOf<LineBetween>())) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto& line = static_cast<const LineBetween&>(*c);
        glm::mat4 model;
        if (!LineModel(line.StartPosition(), line.EndPosition(), line.width, model)) continue;
        out.push_back({Shape::Box, model, ToVec4(line.color)});
        ++_stats.lines;
    }
}

}  // namespace lh
