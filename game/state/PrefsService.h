// How game components reach the save store of the running game.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Service.h"
#include "platform/store/SaveStore.h"

namespace lh {

class World;

// Hands the game's save store to the components of one world. Whoever opens the store (the session,
// a test) adds this service before the gameplay scene loads.
class PrefsService : public Service {
  public:
    // The store must outlive the world's components.
    explicit PrefsService(SaveStore& store) : _store(store) {}
    // The store this world's game reads and writes.
    SaveStore& Store() const { return _store; }

  private:
    SaveStore& _store;
};

// The save store of the component's world, or null when the world has none (an error line says so once
// per world).
SaveStore* Prefs(const Component& component);

}  // namespace lh
