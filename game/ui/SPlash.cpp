// Holding the splash while the main menu loads.
#include "game/ui/SPlash.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace lh {

LH_DEFINE_COMPONENT(SPlash)

void SPlash::Describe(TypeBuilder<SPlash>& t) {
    t.State("sceneLoading", &SPlash::sceneLoading).Method("LoadMenu", &SPlash::LoadMenu);
}

void SPlash::Awake() {
    if (sceneLoading) return;
    sceneLoading = true;
    StartCoroutine("LoadMenu");
}

Routine SPlash::LoadMenu() {
    co_await NextFrame();
    auto* scenes = GetWorld().GetService<SceneManager>();
    if (scenes == nullptr) co_return;
    std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync("MainMenu");
    load->allowSceneActivation = false;
    co_await WaitForSeconds(kHold);
    load->allowSceneActivation = true;
}

}  // namespace lh
