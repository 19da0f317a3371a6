// Named sounds and the two reusable effects.
#include "game/state/VfxManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Cues.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(VfxManager)

namespace {
// The glow is seated on the player this long after it was parented, s.
constexpr float kSeatGlowDelay = 0.2f;
}  // namespace

void VfxManager::Describe(TypeBuilder<VfxManager>& t) {
    t.Field("_clips", &VfxManager::_clips)
        .Field("_sfxSource", &VfxManager::_sfxSource)
        .Field("TaskComplete_VFX", &VfxManager::TaskComplete_VFX)
        .Field("_taskComplete_SFX", &VfxManager::_taskComplete_SFX)
        .Field("Healing_VFX", &VfxManager::Healing_VFX)
        .State("_spawnedHealing_VFX", &VfxManager::_spawnedHealing_VFX)
        .State("_spawnedTaskComplete", &VfxManager::_spawnedTaskComplete)
        .Method("PlaySfx", &VfxManager::PlaySfx)
        .Method("PlayWiningEffect", &VfxManager::PlayWiningEffect)
        .Method("PlaySFXofCorrect", &VfxManager::PlaySFXofCorrect)
        .Method("PlaySFXofWrong", &VfxManager::PlaySFXofWrong)
        .Method("EatingSFX", &VfxManager::EatingSFX)
        .Method("CashAddedSFX", &VfxManager::CashAddedSFX)
        .Method("PlayTournmentStartSound", &VfxManager::PlayTournmentStartSound)
        .Method("PlayVoiceEffect", &VfxManager::PlayVoiceEffect)
        .Method("NPCInteraction", &VfxManager::NPCInteraction)
        .Method("PlayStartVoiceEffect", &VfxManager::PlayStartVoiceEffect)
        .Method("ShowVfxTaskComplete", &VfxManager::ShowVfxTaskComplete)
        .Method("ShowHealingFXonPlayer", &VfxManager::ShowHealingFXonPlayer)
        .Method("HideHealingFXonPlayer", &VfxManager::HideHealingFXonPlayer)
        .Method("setPositon", &VfxManager::setPositon)
        .Method("CheckIfSpawned", &VfxManager::CheckIfSpawned);
}

void VfxManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void VfxManager::OnDisable() {
    // The scene is ending (or the service was switched off): let the next gameplay scene register its
    // own. A duplicate removing itself leaves the registered one alone.
    if (i.Get() != this) return;
    i.Reset();
    GetWorld().Destroy(this);
}

void VfxManager::PlayClip(int index) {
    if (index < 0 || index >= static_cast<int>(_clips.size())) {
        LogError("VfxManager " + GameObject().Path() + " has no clip " + std::to_string(index) +
                 " (it holds " + std::to_string(_clips.size()) + ", ten are needed)");
        return;
    }
    if (AudioSource* source = _sfxSource.Get()) source->PlayOneShot(_clips[static_cast<std::size_t>(index)]);
}

void VfxManager::PlaySfx() {
    PlayClip(0);
}
void VfxManager::PlayWiningEffect() {
    PlayClip(1);
}
void VfxManager::PlaySFXofCorrect() {
    PlayClip(2);
}
void VfxManager::PlaySFXofWrong() {
    PlayClip(3);
}
void VfxManager::EatingSFX() {
    PlayClip(5);
}
void VfxManager::CashAddedSFX() {
    PlayClip(6);
}
void VfxManager::PlayTournmentStartSound() {
    PlayClip(7);
}
void VfxManager::PlayVoiceEffect() {
    PlayClip(8);
}
void VfxManager::NPCInteraction() {
    PlayVoiceEffect();
}
void VfxManager::PlayStartVoiceEffect() {
    PlayClip(9);
}

SceneObject* VfxManager::CheckIfSpawned(SceneObject* spawned, SceneObject* original) {
    if (spawned != nullptr) return spawned;
    if (original == nullptr) return nullptr;
    return GetWorld().Instantiate(*original);
}

void VfxManager::ShowVfxTaskComplete(Vector3 position) {
    SceneObject* burst = CheckIfSpawned(_spawnedTaskComplete.Get(), TaskComplete_VFX.Get());
    _spawnedTaskComplete = burst;
    if (burst != nullptr) {
        // Off and on again, so it plays from its start.
        burst->SetActive(false);
        burst->SetPosition(position);
        burst->SetActive(true);
        Cues::Raise(GetWorld(), Cue::Burst("TaskComplete", burst, position));
    }
    if (AudioSource* source = _sfxSource.Get(); source != nullptr && !_taskComplete_SFX.empty())
        source->PlayOneShot(_taskComplete_SFX);
}

void VfxManager::ShowHealingFXonPlayer() {
    SceneObject* glow = CheckIfSpawned(_spawnedHealing_VFX.Get(), Healing_VFX.Get());
    _spawnedHealing_VFX = glow;
    if (glow == nullptr) return;
    if (SceneObject* player = GetWorld().FindWithTag("Player")) glow->SetParent(player);
    glow->SetActive(true);
    Invoke("setPositon", kSeatGlowDelay);
}

void VfxManager::setPositon() {
    if (SceneObject* glow = _spawnedHealing_VFX.Get()) glow->SetLocalPosition(Vector3(0.0f));
}

void VfxManager::HideHealingFXonPlayer() {
    if (SceneObject* glow = _spawnedHealing_VFX.Get()) glow->SetActive(false);
}

}  // namespace lh
