// Animator parameters, states and cross-fades.
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

namespace {
const std::string kNone;
// Frame times are floats: a fade this close to its end is at its end.
constexpr float kEndTolerance = 1e-5f;  // seconds
}  // namespace

LH_DEFINE_COMPONENT(Animator)

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("stateLayers", &Animator::stateLayers)
        .Field("avatar", &Animator::avatar)
        .Field("speed", &Animator::speed)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("SetBool", &Animator::SetBool)
        .Method("GetBool", &Animator::GetBool)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("IsTriggerSet", &Animator::IsTriggerSet)
        .Method("Play", &Animator::PlayBase)
        .Method("Play", &Animator::Play)
        .Method("CrossFadeInFixedTime", &Animator::CrossFadeBase)
        .Method("CrossFadeInFixedTime", &Animator::CrossFadeInFixedTime)
        .Method("SetAvatar", &Animator::SetAvatar)
        .Method("CurrentState", &Animator::CurrentBase)
        .Method("CurrentState", &Animator::CurrentState)
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("FadeProgress", &Animator::FadeProgress);
}

void Animator::Awake() {
    BuildLayers();
}

void Animator::BuildLayers() {
    if (_built) return;
    _built = true;
    if (stateLayers.size() > states.size()) {
        LogError("Animator on " + GameObject().Path() + ": " + std::to_string(stateLayers.size()) +
                 " stateLayers for " + std::to_string(states.size()) + " states; the extra ones are ignored");
    }
    std::size_t layerCount = 1;
    std::vector<int> layerOf(states.size(), 0);
    for (std::size_t k = 0; k < states.size() && k < stateLayers.size(); ++k) {
        // Layers are made for every number up to the highest, so a wild one from the scene is refused.
        if (stateLayers[k] < 0 || stateLayers[k] >= kMaxLayers) {
            LogError("Animator on " + GameObject().Path() + ": state " + states[k] + " has layer " +
                     std::to_string(stateLayers[k]) + " (layers go from 0 to " +
                     std::to_string(kMaxLayers - 1) + "); it goes on layer 0");
            continue;
        }
        layerOf[k] = stateLayers[k];
        layerCount = std::max(layerCount, static_cast<std::size_t>(stateLayers[k]) + 1);
    }
    _layers.assign(layerCount, Layer{});
    _known.assign(layerCount, {});
    for (std::size_t k = 0; k < states.size(); ++k) {
        const auto layer = static_cast<std::size_t>(layerOf[k]);
        if (_known[layer].empty()) _layers[layer].current = states[k];
        _known[layer].insert(states[k]);
    }
}

std::int64_t Animator::FrameNow() const {
    // Asked for between frames (a test or a script), the next frame already counts.
    return GetWorld().InFrame() ? GetTime().frameCount : -1;
}

Animator::Layer* Animator::CheckedLayer(std::string_view state, int layer, const char* what) {
    BuildLayers();
    if (state.empty()) {
        LogError("Animator on " + GameObject().Path() + ": " + what + " without a state name");
        return nullptr;
    }
    if (layer < 0 || static_cast<std::size_t>(layer) >= _layers.size()) {
        LogError("Animator on " + GameObject().Path() + ": " + what + " " + std::string(state) +
                 " on layer " + std::to_string(layer) + ", which it doesn't have (it has " +
                 std::to_string(_layers.size()) + ")");
        return nullptr;
    }
    const auto& known = _known[static_cast<std::size_t>(layer)];
    if (!known.empty() && !known.contains(state)) {
        LogError("Animator on " + GameObject().Path() + ": " + what + " " + std::string(state) +
                 ": no such state on layer " + std::to_string(layer));
        return nullptr;
    }
    return &_layers[static_cast<std::size_t>(layer)];
}

const Animator::Layer* Animator::FindLayer(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= _layers.size()) return nullptr;
    return &_layers[static_cast<std::size_t>(layer)];
}

bool Animator::Play(std::string_view state, int layer) {
    Layer* l = CheckedLayer(state, layer, "Play");
    if (l == nullptr) return false;
    l->current = std::string(state);
    l->next.clear();
    l->fadeSeconds = 0.0f;
    l->fadeElapsed = 0.0f;
    l->stateTime = 0.0f;
    l->askedFrame = FrameNow();
    return true;
}

bool Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer) {
    if (!(seconds > 0.0f)) return Play(state, layer);
    Layer* l = CheckedLayer(state, layer, "CrossFadeInFixedTime");
    if (l == nullptr) return false;
    // A fade asked for mid-fade leaves from wherever the layer was heading.
    if (!l->next.empty()) l->current = l->next;
    l->next = std::string(state);
    l->fadeSeconds = seconds;
    l->fadeElapsed = 0.0f;
    l->askedFrame = FrameNow();
    return true;
}

void Animator::Update() {
    const float dt = GetTime().deltaTime * speed;
    const std::int64_t frame = GetTime().frameCount;
    for (Layer& l : _layers) {
        if (l.askedFrame == frame) continue;
        if (l.next.empty()) {
            l.stateTime += dt;
            continue;
        }
        l.fadeElapsed += dt;
        if (l.fadeElapsed >= l.fadeSeconds - kEndTolerance) {
            // The state faded in has been playing since the fade began.
            l.current = std::move(l.next);
            l.next.clear();
            l.stateTime = l.fadeElapsed;
            l.fadeSeconds = 0.0f;
            l.fadeElapsed = 0.0f;
        }
    }
}

const std::string& Animator::CurrentState(int layer) const {
    const Layer* l = FindLayer(layer);
    return l != nullptr ? l->current : kNone;
}

const std::string& Animator::NextState(int layer) const {
    const Layer* l = FindLayer(layer);
    return l != nullptr ? l->next : kNone;
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = FindLayer(layer);
    return l != nullptr && !l->next.empty();
}

float Animator::FadeProgress(int layer) const {
    const Layer* l = FindLayer(layer);
    if (l == nullptr || l->next.empty() || l->fadeSeconds <= 0.0f) return 0.0f;
    return std::clamp(l->fadeElapsed / l->fadeSeconds, 0.0f, 1.0f);
}

float Animator::StateTime(int layer) const {
    const Layer* l = FindLayer(layer);
    return l != nullptr ? l->stateTime : 0.0f;
}

int Animator::LayerCount() const {
    return std::max(1, static_cast<int>(_layers.size()));
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = _floats.find(name);
    if (it == _floats.end())
        _floats.emplace(std::string(name), value);
    else
        it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = _bools.find(name);
    if (it == _bools.end())
        _bools.emplace(std::string(name), value);
    else
        it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
    auto it = _ints.find(name);
    if (it == _ints.end())
        _ints.emplace(std::string(name), value);
    else
        it->second = value;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

void Animator::SetTrigger(std::string_view name) {
    if (!_triggers.contains(name)) _triggers.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = _triggers.find(name); it != _triggers.end()) _triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return _triggers.contains(name);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = _triggers.find(name);
    if (it == _triggers.end()) return false;
    _triggers.erase(it);
    return true;
}

}  // namespace lh
