// The pause panel's settings: camera sensitivity, sound volume and vibration.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Slider;
class ThirdPersonCamera;
class Toggle;

// Sits on the UI hub's object; the hub's pause opens it and the hub's resume closes it. Opening puts
// the stored values into the controls; closing reads them back, stores all three and gives the camera
// its sensitivity. Moving a control while paused changes nothing until the game resumes. The desktop
// plays sound at the stored volume (on the slider's scale) and rumbles a pad only while vibration is on.
class Setting : public Component {
    LH_COMPONENT(Setting, Component)
  public:
    static constexpr float kDefaultSens = 3.0f;
    static constexpr float kDefaultVolume = 3.0f;
    static constexpr int kDefaultVibration = 1;

    Ref<SceneObject> _pausePanel;          // holds the controls
    Ref<Slider> _senSlider;                // camera sensitivity
    Ref<Slider> _soundSlider;              // sound volume
    Ref<Toggle> _vibrationTooble;          // vibration on or off
    Ref<ThirdPersonCamera> _playerCam;     // where the sensitivity goes (its first camera state)
    float currentSens = kDefaultSens;      // the sensitivity in use, the slider's raw value
    float currentVloume = kDefaultVolume;  // the volume setting, the slider's raw value
    int vibration = kDefaultVibration;     // 1 on, 0 off

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Setting>& t);
    // Reads the three stored values.
    void OnEnable() override;

    // The game pauses: the panel, with the stored values in its controls.
    void OnInit();
    // The game resumes: stores what the controls show and applies the sensitivity.
    void OnCloseApplySetting();
    // The sensitivity slider moved: nothing until the game resumes.
    void OnSeneSliderValueChnged();
    // The volume slider moved: nothing until the game resumes.
    void OnSSoundSliderValueChnged();
    // The vibration toggle flipped: nothing until the game resumes.
    void OnVibratorValueChnged();
};

}  // namespace lh
