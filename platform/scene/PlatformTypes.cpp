// Every engine component type a scene file may name, in one list.
#include "platform/scene/PlatformTypes.h"

#include "platform/ads/ConsentController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Spinner.h"
#include "platform/anim/SpriteAnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"  // before the player headers, which use Ref<SceneObject> without it
#include "platform/core/TypeInfo.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerRelay.h"
#include "platform/player/ActionArea.h"
#include "platform/player/IKControl.h"
#include "platform/player/MeleeAI.h"
#include "platform/player/MeleeEquipment.h"
#include "platform/player/MeleeHitReceiver.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Counter.h"
#include "platform/scene/Renderable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LineBetween.h"
#include "platform/ui/Marker.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/ShowcaseCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRect.h"
namespace lh {

void RegisterPlatformTypes(TypeRegistry& registry) {
    // Scene markers and diagnostics.
    registry.Add<Renderable>();
    registry.Add<Counter>();
    // UI models.
    registry.Add<UIPanel>();
    registry.Add<Text>();
    registry.Add<Image>();
    registry.Add<Button>();
    registry.Add<Toggle>();
    registry.Add<Slider>();
    registry.Add<InputField>();
    registry.Add<Text3D>();
    registry.Add<Marker>();
    registry.Add<LineBetween>();
    registry.Add<PointerEvents>();
    registry.Add<UIRect>();
    registry.Add<SceneCamera>();
    registry.Add<ShowcaseCamera>();
    // Sound.
    registry.Add<AudioSource>();
    // Colliders and bodies; the base type too, so references may ask for any collider.
    registry.Add<Collider>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<Rigidbody>();
    registry.Add<TriggerRelay>();
    // Navigation: walkable floors and obstacles, and the agents that walk them.
    registry.Add<NavSurface>();
    registry.Add<NavMeshAgent>();
    // Animation.
    registry.Add<Animator>();
    registry.Add<SpriteAnimationPlayer>();
    registry.Add<Spinner>();
    // The player and its kin.
    registry.Add<ThirdPersonController>();
    registry.Add<ThirdPersonCamera>();
    registry.Add<MeleeHitReceiver>();
    registry.Add<MeleeEquipment>();
    registry.Add<IKControl>();
    registry.Add<MeleeAI>();
    registry.Add<ActionArea>();
    // The consent prompt of the advertising layer.
    registry.Add<ConsentController>();
}

}  // namespace lh
