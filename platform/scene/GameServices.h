// How game components reach what the running game was started with: the save store.
#pragma once

#include "platform/core/Service.h"

namespace lh {

class Component;
class SaveStore;
class World;

// The session puts one of these in every world it runs, so any component can reach the save store:
//
//   if (SaveStore* store = GameServices::StoreOf(*this)) cash = store->GetInt("CashNew", 0);
//
// or `GetWorld().GetService<GameServices>()->Store()`. A unit test that wants a store adds its own:
// `world.AddService<GameServices>(*store)`. Without one, StoreOf gives null and the game keeps its state
// in memory.
class GameServices : public Service {
  public:
    // The store must outlive the world (the session owns both).
    explicit GameServices(SaveStore& store) : _store(&store) {}

    // This game's save store.
    SaveStore& Store() const { return *_store; }

    // The save store of the world, or null when it has none.
    static SaveStore* StoreOf(const World& world);
    // The save store of the component's world, or null when it has none.
    static SaveStore* StoreOf(const Component& component);

  private:
    SaveStore* _store;
};

}  // namespace lh
