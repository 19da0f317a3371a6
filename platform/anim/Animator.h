// The animation controller of a character or machine: its parameters, its named states per layer,
// and the cross-fades between them.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace lh {

// Keeps the animation state the game asks for; it draws nothing itself (the desktop may pose shapes
// from it). Parameters are created by their first Set and read as 0/false before that. Each layer
// starts in its first listed state; Play jumps to a state at once, and a cross-fade moves to it over
// seconds of game time (scaled by `speed`), counted from the frame it was asked for. A layer whose
// states the scene lists accepts only those names (others are an error line); a layer with none listed
// accepts any name. Time runs while the animator is live, as with any Update.
class Animator : public Component {
    LH_COMPONENT(Animator, Component)
  public:
    // Layers an animator can have, numbered from 0 (body, face, hands and a few to spare).
    static constexpr int kMaxLayers = 8;

    std::vector<std::string> states;  // state names; the first of each layer is where it starts
    std::vector<int> stateLayers;     // the layer of each state, by position (missing = layer 0)
    std::string avatar;               // the body the animation drives, by name
    float speed = 1.0f;               // playback rate; 0 holds every fade still

    static void Describe(TypeBuilder<Animator>& t);

    Animator() { _parameters.reserve(kParameterRoom); }

    // Named parameters that game code sets (walking speed, seated, mood) and the desktop reads.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // For code that sets the same float every frame (a walker's speed): its place in the list, looked up
    // once (and made at zero, which reads as before), then set without a search. A place stays the
    // parameter's for the animator's life; a place it never gave is an error line.
    int FloatPlace(std::string_view name);
    void SetFloatAt(int place, float value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Raises a trigger; it stays raised until reset or consumed.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Lowers a raised trigger and says whether it was raised (for whatever reacts to it).
    bool ConsumeTrigger(std::string_view name);

    // Jumps to a state at once, ending any fade on the layer; false (with an error line) for a state
    // or layer the animator doesn't have.
    bool Play(std::string_view state, int layer = 0);
    // Fades from the current state to another over `seconds` of game time; 0 seconds is a Play.
    bool CrossFadeInFixedTime(std::string_view state, float seconds, int layer = 0);
    // Swaps the body the animation drives.
    void SetAvatar(std::string name) { avatar = std::move(name); }

    // The state the layer is in; during a fade, the one it is leaving. Empty for a layer with no
    // listed states that has played nothing, and for a layer that doesn't exist.
    const std::string& CurrentState(int layer = 0) const;
    // The state a fade is heading to; empty when not fading.
    const std::string& NextState(int layer = 0) const;
    // True while the layer fades between two states.
    bool IsInTransition(int layer = 0) const;
    // How far the fade has come, 0..1; 0 when not fading.
    float FadeProgress(int layer = 0) const;
    // Seconds of (speed-scaled) game time spent in the current state.
    float StateTime(int layer = 0) const;
    // How many layers the listed states use (at least one).
    int LayerCount() const;

    // Sets up the layers from the listed states; bad layer numbers are error lines.
    void Awake() override;
    // Advances fades and state times.
    void Update() override;

  private:
    // One layer's place in its states.
    struct Layer {
        std::string current;
        std::string next;
        float fadeSeconds = 0.0f;
        float fadeElapsed = 0.0f;      // speed-scaled seconds
        float stateTime = 0.0f;        // speed-scaled seconds
        std::int64_t askedFrame = -1;  // the frame a Play or fade was asked in: it starts counting after
    };

    void BuildLayers();
    Layer* CheckedLayer(std::string_view state, int layer, const char* what);
    const Layer* FindLayer(int layer) const;
    std::int64_t FrameNow() const;

    // Script and scene forms, without the optional layer.
    bool PlayBase(std::string state) { return Play(state, 0); }
    bool CrossFadeBase(std::string state, float seconds) { return CrossFadeInFixedTime(state, seconds, 0); }
    const std::string& CurrentBase() const { return CurrentState(0); }

    std::vector<Layer> _layers;
    std::vector<std::set<std::string, std::less<>>> _known;  // listed states per layer
    // The parameters set so far, each kind with names of its own. A flat list: an animator has a
    // handful, and one set for the first time mid-game (a customer sitting down) finds room already
    // taken instead of allocating.
    enum class ParameterKind : std::uint8_t { Float, Bool, Integer, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Float;
        bool flag = false;  // a bool's value, or whether a trigger is raised
        int integer = 0;
        float number = 0.0f;
    };
    static constexpr std::size_t kParameterRoom = 16;
    Parameter* FindParameter(std::string_view name, ParameterKind kind);
    const Parameter* FindParameter(std::string_view name, ParameterKind kind) const;
    // The parameter, made (at zero) when it is new.
    Parameter& MakeParameter(std::string_view name, ParameterKind kind);
    std::vector<Parameter> _parameters;
    bool _built = false;
};

}  // namespace lh
