// The purchase showcase: the view leaves the player to look at what was just bought.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ShowcaseCamera;
class ThirdPersonCamera;

// The scene's one showcase. A station being assembled puts the showcase camera at a fixed turn,
// distance and height from its spawn point; a bought decoration brings its own camera point (its child
// 0) and plays its appearing animation on its model (child 1). While it shows, the hub holds the
// world's prompts back. `OnFinish` gives the view back, and the prompts with it.
class OnItemPurchase : public Component {
    LH_COMPONENT(OnItemPurchase, Component)
  public:
    Ref<ShowcaseCamera> _animationCam;  // the showcase camera; its object is active only while showing
    Ref<ThirdPersonCamera> _playerCam;  // the player's camera; switched off while the showcase shows
    Ref<SceneObject> targetObject;      // what the camera looks at, set by OnSpawn
    float desiredAngle = 45.0f;         // degrees about the vertical axis, from behind the target
    float distance = 5.0f;              // m from the target, along the floor
    float heightOffset = 2.0f;          // m above the target

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<OnItemPurchase>& t);

    // Shows a station's spawn point while its parts are placed.
    void OnSpawn(SceneObject* spawnPpoint);
    // Shows a bought decoration from its own camera point and plays its appearing animation.
    void onItemPurchase(SceneObject* purchasedObject);
    // Gives the view back to the player.
    void OnFinish();
    // Switches to the showcase camera where it stands (the cafe's name sign has its shot there).
    void CafeNameCame();

  private:
    // Switches the player's camera off.
    void onAimationStart();
    // Shows the showcase camera's object.
    void ShowCamera();
};

}  // namespace lh
