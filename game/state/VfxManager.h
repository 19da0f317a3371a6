// The gameplay scene's short sounds and its two reusable effects.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AudioSource;

// Plays the game's short sounds by a named operation, each a fixed clip of `_clips` on one shared
// source so they may overlap, and shows the task-complete burst and the healing glow. Each effect is
// made once, on first use, and then only moved, parented, shown and hidden.
class VfxManager : public Component {
    LH_COMPONENT(VfxManager, Component)
  public:
    // The gameplay scene's service; the first one stays, later ones remove themselves.
    static inline Ref<VfxManager> i;

    // Clip names by index: 0 click, 1 win, 2 right, 3 wrong, 4 unused, 5 eating, 6 cash, 7 tournament,
    // 8 townsperson's voice, 9 start voice. At least ten.
    std::vector<std::string> _clips;
    Ref<AudioSource> _sfxSource;        // plays every clip of this service as a one-shot
    Ref<SceneObject> TaskComplete_VFX;  // the task-complete burst's template
    std::string _taskComplete_SFX;      // the sound played with the burst
    Ref<SceneObject> Healing_VFX;       // the healing glow's template

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<VfxManager>& t);
    // Registers as the scene's service unless one is already there.
    void Awake() override;
    // Gives up the registration, so the next gameplay scene's service takes it.
    void OnDisable() override;

    // Button clicks and small confirmations.
    void PlaySfx();
    // A task, level, puzzle or fight won.
    void PlayWiningEffect();
    // A right answer; the edit screen's confirmation.
    void PlaySFXofCorrect();
    // A wrong answer; losing or leaving the fight club.
    void PlaySFXofWrong();
    // Food bought in the restaurant.
    void EatingSFX();
    // Any change of the cash balance.
    void CashAddedSFX();
    // A tournament starts.
    void PlayTournmentStartSound();
    // A townsperson speaks.
    void PlayVoiceEffect();
    // The cafe take-over panel or the VIP offer opens.
    void PlayStartVoiceEffect();
    // Shows the task-complete burst at a world position, from its start, with its sound.
    void ShowVfxTaskComplete(Vector3 position);
    // Shows the healing glow on the player, moving with it.
    void ShowHealingFXonPlayer();
    // Hides the healing glow (harmless before it was ever shown).
    void HideHealingFXonPlayer();

  private:
    // The townsperson's voice, as the errands reach it.
    void NPCInteraction();
    // Seats the glow on the player, a moment after it was parented.
    void setPositon();
    // The made effect if there is one, else a new copy of the template.
    SceneObject* CheckIfSpawned(SceneObject* spawned, SceneObject* original);
    // Plays clip `index` of `_clips` once on the shared source.
    void PlayClip(int index);

    Ref<SceneObject> _spawnedHealing_VFX;   // the glow, made on first use
    Ref<SceneObject> _spawnedTaskComplete;  // the burst, made on first use
};

}  // namespace lh
