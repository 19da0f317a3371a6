// Every engine component type a scene file may name, in one list.
#include "platform/scene/PlatformTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Counter.h"
#include "platform/scene/Renderable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LineBetween.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPanel.h"
// Modules still landing join the list as soon as their headers are in the tree.
#if __has_include("platform/nav/NavSurface.h")
#include "platform/nav/NavSurface.h"
#define LH_HAS_NAV_SURFACE 1
#endif
#if __has_include("platform/nav/NavMeshAgent.h")
#include "platform/nav/NavMeshAgent.h"
#define LH_HAS_NAV_AGENT 1
#endif
#if __has_include("platform/anim/Animator.h")
#include "platform/anim/Animator.h"
#define LH_HAS_ANIMATOR 1
#endif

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
    registry.Add<LineBetween>();
    registry.Add<PointerEvents>();
    // Sound.
    registry.Add<AudioSource>();
    // Colliders and bodies; the base type too, so references may ask for any collider.
    registry.Add<Collider>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<Rigidbody>();
#ifdef LH_HAS_NAV_SURFACE
    registry.Add<NavSurface>();
#endif
#ifdef LH_HAS_NAV_AGENT
    registry.Add<NavMeshAgent>();
#endif
#ifdef LH_HAS_ANIMATOR
    registry.Add<Animator>();
#endif
}

}  // namespace lh
