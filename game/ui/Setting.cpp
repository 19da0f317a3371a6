// Loading, showing and storing the settings.
#include "game/ui/Setting.h"

#include "game/state/GameKeys.h"
#include "platform/core/TypeBuilder.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace lh {

// Carries three settings between the save store, this component's members and the pause panel's
// controls. OnEnable fills the members from the store, OnInit copies them into the controls, and
// OnCloseApplySetting reads the controls back, writes the store and hands the sensitivity to the
// camera. The change handlers just log, so the members and the controls may differ while the panel
// is open. Each reference is tested on its own, so a scene that lacks one control still gets the
// rest.
LH_DEFINE_COMPONENT(Setting)

void Setting::Describe(TypeBuilder<Setting>& t) {
    using C = Setting;
    t.Field("_pausePanel", &C::_pausePanel)
        .Field("_senSlider", &C::_senSlider)
        .Field("_soundSlider", &C::_soundSlider)
        .Field("_vibrationTooble", &C::_vibrationTooble)
        .Field("_playerCam", &C::_playerCam)
        .State("currentSens", &C::currentSens)
        .State("currentVloume", &C::currentVloume)
        .State("vibration", &C::vibration)
        .Method("OnInit", &C::OnInit)
        .Method("OnCloseApplySetting", &C::OnCloseApplySetting)
        .Method("OnSeneSliderValueChnged", &C::OnSeneSliderValueChnged)
        .Method("OnSSoundSliderValueChnged", &C::OnSSoundSliderValueChnged)
        .Method("OnVibratorValueChnged", &C::OnVibratorValueChnged);
}

// Without a store the members keep what they held, at first the defaults 3, 3 and 1. A key that is
// not stored yet falls back to the same constants.
void Setting::OnEnable() {
    const SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    currentSens = store->GetFloat(GameKeys::Key_settingSens, kDefaultSens);
    currentVloume = store->GetFloat(GameKeys::Key_settingSound, kDefaultVolume);
    vibration = store->GetInt(GameKeys::Key_settingVibration, kDefaultVibration);
}

void Setting::OnInit() {
    if (SceneObject* panel = _pausePanel.Get()) panel->SetActive(true);
    if (Slider* sens = _senSlider.Get()) sens->SetValue(currentSens);
    if (Slider* sound = _soundSlider.Get()) sound->SetValue(currentVloume);
    // Any other stored value leaves the toggle as it is.
    if (Toggle* toggle = _vibrationTooble.Get(); toggle != nullptr && (vibration == 0 || vibration == 1))
        toggle->SetIsOn(vibration == 1);
}

void Setting::OnCloseApplySetting() {
    // Controls come first because the store and the camera below take their values from the
    // members. A missing control leaves its member as loaded, so the old value is written back.
    if (const Slider* sens = _senSlider.Get()) currentSens = sens->value;
    if (const Slider* sound = _soundSlider.Get()) currentVloume = sound->value;
    // Writes 0 or 1 whatever was loaded: a stored 2 leaves the toggle untouched in OnInit, and
    // closing replaces it with the state the toggle shows.
    if (const Toggle* toggle = _vibrationTooble.Get()) vibration = toggle->isOn ? 1 : 0;
    if (SaveStore* store = GameServices::StoreOf(*this)) {
        store->SetFloat(GameKeys::Key_settingSens, currentSens);
        store->SetFloat(GameKeys::Key_settingSound, currentVloume);
        store->SetInt(GameKeys::Key_settingVibration, vibration);
    }
    // One slider feeds both arguments, and the camera is given the value on each close, changed or
    // not.
    if (ThirdPersonCamera* camera = _playerCam.Get()) camera->SetSensitivity(currentSens, currentSens);
    if (SceneObject* panel = _pausePanel.Get()) panel->SetActive(false);
}

// The controls' change events: a change takes effect when the game resumes (OnCloseApplySetting), so
// a slider dragged through many values applies and stores once.
void Setting::OnSeneSliderValueChnged() {
    LogInfo("Settings: sensitivity changed; applied when the game resumes");
}

void Setting::OnSSoundSliderValueChnged() {
    LogInfo("Settings: volume changed; applied when the game resumes");
}

void Setting::OnVibratorValueChnged() {
    LogInfo("Settings: vibration changed; applied when the game resumes");
}

}  // namespace lh
