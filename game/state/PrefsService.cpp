// Finding the save store from inside a component.
#include "game/state/PrefsService.h"

#include "platform/core/World.h"

namespace lh {

SaveStore* Prefs(const Component& component) {
    World& world = component.GetWorld();
    if (auto* service = world.GetService<PrefsService>()) return &service->Store();
    static const World* warned = nullptr;
    if (warned != &world) {
        warned = &world;
        component.LogError("no save store in this game: " + component.GetType().name +
                           " keeps its state in memory only");
    }
    return nullptr;
}

}  // namespace lh
