// Pointing the showcase camera at purchases and handing the view back.
#include "game/stations/OnItemPurchase.h"

#include <cmath>

#include "game/stations/ObjectSpawn.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/ui/ShowcaseCamera.h"

namespace lh {

LH_DEFINE_COMPONENT(OnItemPurchase)

void OnItemPurchase::Describe(TypeBuilder<OnItemPurchase>& t) {
    t.Field("_animationCam", &OnItemPurchase::_animationCam)
        .Field("_playerCam", &OnItemPurchase::_playerCam)
        .State("targetObject", &OnItemPurchase::targetObject)
        .Field("desiredAngle", &OnItemPurchase::desiredAngle)
        .Field("distance", &OnItemPurchase::distance)
        .Field("heightOffset", &OnItemPurchase::heightOffset)
        .Method("OnSpawn", &OnItemPurchase::OnSpawn)
        .Method("onItemPurchase", &OnItemPurchase::onItemPurchase)
        .Method("OnFinish", &OnItemPurchase::OnFinish)
        .Method("CafeNameCame", &OnItemPurchase::CafeNameCame)
        .Method("onAimationStart", &OnItemPurchase::onAimationStart);
}

void OnItemPurchase::OnSpawn(SceneObject* spawnPpoint) {
    onAimationStart();
    targetObject = spawnPpoint;
    ShowcaseCamera* cam = _animationCam.Get();
    if (spawnPpoint == nullptr || cam == nullptr) return;
    // Behind the target (-z) turned by the angle about the vertical: the turn that takes +z to
    // (sin a, 0, cos a) takes -z to (-sin a, 0, -cos a).
    const float a = desiredAngle * 3.14159265358979f / 180.0f;
    const Vector3 direction(-std::sin(a), 0.0f, -std::cos(a));
    const Vector3 target = spawnPpoint->Position();
    cam->GameObject().SetPosition(target + direction * distance + Vector3(0.0f, 1.0f, 0.0f) * heightOffset);
    cam->Aim(target);
    ShowCamera();
}

void OnItemPurchase::onItemPurchase(SceneObject* purchasedObject) {
    if (purchasedObject == nullptr) return;
    purchasedObject->SetActive(true);
    if (auto* appear = purchasedObject->GetComponent<ObjectSpawn>()) appear->Init(1);
    ShowcaseCamera* cam = _animationCam.Get();
    if (cam == nullptr) return;
    if (purchasedObject->ChildCount() > 0) {
        const SceneObject* point = purchasedObject->Child(0);
        cam->GameObject().SetPosition(point->Position());
        cam->GameObject().SetRotation(point->Rotation());
    } else {
        LogError("bought decoration " + purchasedObject->Path() + " has no camera point (child 0)");
    }
    ShowCamera();
    cam->Aim(purchasedObject->Position());
}

void OnItemPurchase::OnFinish() {
    if (ShowcaseCamera* cam = _animationCam.Get()) cam->GameObject().SetActive(false);
    if (UIManager* ui = UIManager::i.Get()) ui->HoldPrompts(false);
    if (ThirdPersonCamera* player = _playerCam.Get()) player->SetEnabled(true);
}

void OnItemPurchase::CafeNameCame() {
    onAimationStart();
    if (ShowcaseCamera* cam = _animationCam.Get()) cam->AimAhead();
    ShowCamera();
}

void OnItemPurchase::onAimationStart() {
    if (ThirdPersonCamera* player = _playerCam.Get()) player->SetEnabled(false);
}

void OnItemPurchase::ShowCamera() {
    if (ShowcaseCamera* cam = _animationCam.Get()) cam->GameObject().SetActive(true);
    // The station's prompt and the like would cover the shot; they come back with the view.
    if (UIManager* ui = UIManager::i.Get()) ui->HoldPrompts(true);
}

}  // namespace lh
