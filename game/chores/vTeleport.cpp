// Travelling through the fast-travel menu.
#include "game/chores/vTeleport.h"

#include <string>

#include "game/progress/LevelManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/player/ThirdPersonController.h"

namespace lh {

// Moves a traveller from this point to a destination chosen in the fast-travel menu. Teleport only
// records the collider; the move itself waits for onOptionClick, which reads that record, so the
// collider has to be recorded before an option is chosen. A completed journey sets
// recentlyTraveled, which keeps the menu from opening here until the delayed DiableTime clears it.
LH_DEFINE_COMPONENT(vTeleport)

namespace {
constexpr float kLockSeconds = 5.0f;
// The option every choice leads to while the first guided task is on: back to the cafe.
constexpr int kFirstTaskOption = 1;
}  // namespace

void vTeleport::Describe(TypeBuilder<vTeleport>& t) {
    t.Field("targetPoints", &vTeleport::targetPoints)
        .State("targetPoint", &vTeleport::targetPoint)
        .Field("includeRoot", &vTeleport::includeRoot)
        .Field("hand", &vTeleport::hand)
        .State("currentCollider", &vTeleport::currentCollider)
        .State("recentlyTraveled", &vTeleport::recentlyTraveled)
        .Field("rotationType", &vTeleport::rotationType)
        .Method("ShowFastTravelMenu", &vTeleport::ShowFastTravelMenu)
        .Method("Teleport", &vTeleport::Teleport)
        .Method("onOptionClick", &vTeleport::onOptionClick)
        .Method("DiableTime", &vTeleport::DiableTime);
}

void vTeleport::ShowFastTravelMenu() {
    if (recentlyTraveled) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ShowFastTravelMenu();
    const LevelManager* level = LevelManager::i.Get();
    if (level != nullptr && level->_currentTaskIndex == 0 && hand) hand->SetActive(true);
}

void vTeleport::Teleport(Collider* other) {
    currentCollider = other;
}

void vTeleport::onOptionClick(int option) {
    const LevelManager* level = LevelManager::i.Get();
    if (level != nullptr && level->_currentTaskIndex == 0) {
        if (UIManager* ui = UIManager::i.Get()) ui->DisableFastTravelMenu();
        // Replaced ahead of the range check, so during the first task targetPoints needs at least
        // two entries, whichever option was clicked.
        option = kFirstTaskOption;
    }
    // The range tests come first because the last test indexes the list; an empty reference in a
    // valid slot is refused too.
    if (option < 0 || option >= static_cast<int>(targetPoints.size()) || !targetPoints[option]) {
        LogError("travel point " + GameObject().Name() + ": no destination " + std::to_string(option) +
                 " among " + std::to_string(targetPoints.size()));
        return;
    }
    SceneObject* traveller = TravellerOf(currentCollider.Get(), includeRoot);
    if (traveller == nullptr) {
        LogError("travel point " + GameObject().Name() + ": nobody to move");
        return;
    }
    targetPoint = targetPoints[static_cast<std::size_t>(option)];
    MoveBetween(*traveller, GameObject(), *targetPoint, rotationType);
    // Reached only after a move: a refused choice returns earlier and leaves the menu available.
    recentlyTraveled = true;
    // Found by its string, which has to match the name registered in Describe.
    Invoke("DiableTime", kLockSeconds);
}

// The hand goes when the lock ends, not when the option is clicked.
void vTeleport::DiableTime() {
    recentlyTraveled = false;
    if (hand) hand->SetActive(false);
}

SceneObject* vTeleport::TravellerOf(Collider* collider, bool includeRoot) {
    if (collider == nullptr) return nullptr;
    SceneObject& own = collider->GameObject();
    return includeRoot ? &own.Root() : &own;
}

void vTeleport::MoveBetween(SceneObject& traveller, const SceneObject& from, const SceneObject& to,
                            RotationType rotation) {
    // Undoing the start point's rotation gives offsets in its own frame. Only y is kept, so a
    // traveller at (3, 1, 0) from an unrotated point arrives 1 above the destination, directly
    // over it. Facing is read here, before the traveller is moved.
    const Quaternion fromFrame = glm::inverse(from.Rotation());
    const float height = (fromFrame * (traveller.Position() - from.Position())).y;
    const Vector3 facing = fromFrame * traveller.Forward();
    const Vector3 arrival = to.Position() + to.Rotation() * Vector3(0.0f, height, 0.0f);
    // A character walks the navigation mesh: it is placed through its controller, standing still.
    if (auto* controller = traveller.GetComponent<ThirdPersonController>())
        controller->Teleport(arrival);
    else
        traveller.SetPosition(arrival);
    if (rotation == RotationType::TargetForward) {
        traveller.SetRotation(to.Rotation());
    } else if (rotation == RotationType::RelativeForward) {
        // With an unturned start and a destination turned 90 degrees about y, a traveller facing
        // 30 degrees arrives facing 120.
        const Vector3 forward = to.Rotation() * facing;
        traveller.SetRotation(glm::quatLookAtLH(glm::normalize(forward), to.Rotation() * Vector3(0, 1, 0)));
    }
}

}  // namespace lh
