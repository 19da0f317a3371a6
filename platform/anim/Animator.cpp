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
    const Time& time = GetTime();
    const float dt = time.deltaTime * speed;
    const std::int64_t frame = time.frameCount;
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

Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterKind kind) {
    for (Parameter& p : _parameters)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterKind kind) const {
    for (const Parameter& p : _parameters)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

Animator::Parameter& Animator::MakeParameter(std::string_view name, ParameterKind kind) {
    if (Parameter* p = FindParameter(name, kind)) return *p;
    Parameter& p = _parameters.emplace_back();
    p.name.assign(name);
    p.kind = kind;
    return p;
}

void Animator::SetFloat(std::string_view name, float value) {
    MakeParameter(name, ParameterKind::Float).number = value;
}

int Animator::FloatPlace(std::string_view name) {
    return static_cast<int>(&MakeParameter(name, ParameterKind::Float) - _parameters.data());
}

void Animator::SetFloatAt(int place, float value) {
    const auto k = static_cast<std::size_t>(place);
    if (place < 0 || k >= _parameters.size() || _parameters[k].kind != ParameterKind::Float) {
        LogError("Animator on " + GameObject().Path() + ": no float parameter at place " +
                 std::to_string(place));
        return;
    }
    _parameters[k].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Float);
    return p != nullptr ? p->number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    MakeParameter(name, ParameterKind::Bool).flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Bool);
    return p != nullptr && p->flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    MakeParameter(name, ParameterKind::Integer).integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Integer);
    return p != nullptr ? p->integer : 0;
}

void Animator::SetTrigger(std::string_view name) {
    MakeParameter(name, ParameterKind::Trigger).flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    // A trigger keeps its place once raised, lowered or not: raising it again costs nothing.
    if (Parameter* p = FindParameter(name, ParameterKind::Trigger)) p->flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Trigger);
    return p != nullptr && p->flag;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = FindParameter(name, ParameterKind::Trigger);
    if (p == nullptr || !p->flag) return false;
    p->flag = false;
    return true;
}

}  // namespace lh
