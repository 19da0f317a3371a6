// Finding the game's save store from a world or a component.
#include "platform/scene/GameServices.h"

#include "platform/core/World.h"

namespace lh {

SaveStore* GameServices::StoreOf(const World& world) {
    const auto* services = world.GetService<GameServices>();
    return services != nullptr ? services->_store : nullptr;
}

SaveStore* GameServices::StoreOf(const Component& component) {
    return StoreOf(component.GetWorld());
}

}  // namespace lh
