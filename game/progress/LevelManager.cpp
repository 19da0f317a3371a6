// The task banner.
#include "game/progress/LevelManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(LevelManager)

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("_taskText", &LevelManager::_taskText)
        .Field("_currentTaskIndex", &LevelManager::_currentTaskIndex)
        .Method("ShowTask", &LevelManager::ShowTask)
        .Method("HideTask", &LevelManager::HideTask);
}

void LevelManager::Awake() {
    if (i && i.Get() != this) {
        GetWorld().Destroy(this);
        return;
    }
    i = this;
}

void LevelManager::ShowTask(std::string_view text) {
    Text* line = _taskText.Get();
    if (line == nullptr) return;
    if (SceneObject* banner = line->GameObject().Parent()) banner->SetActive(true);
    // Written in place: the same hint shown again and again reuses the line's storage.
    if (line->text != text) line->text.assign(text);
    if (_currentTaskIndex >= 4) line->fontSize = 26;
}

void LevelManager::HideTask() {
    Text* line = _taskText.Get();
    if (line == nullptr) return;
    if (SceneObject* banner = line->GameObject().Parent()) banner->SetActive(false);
}

}  // namespace lh
