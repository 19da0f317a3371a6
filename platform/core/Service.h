// A per-world engine service (triggers, navigation, tweens, …) that the frame loop steps.
#pragma once

namespace lh {

class World;
class SceneObject;

// An engine system that runs at fixed points of each frame. Services are owned by the world and reached
// through World::GetService<T>().
class Service {
  public:
    virtual ~Service() = default;
    // Before components update (triggers are found here).
    virtual void EarlyUpdate(World& /*world*/) {}
    // After components, delayed calls and routines (agents move, tweens advance).
    virtual void LateUpdate(World& /*world*/) {}
    // At the end of each frame, after destroyed objects are gone.
    virtual void EndFrame(World& /*world*/) {}
    // After a scene's objects are loaded and woken (navigation meshes are built here).
    virtual void OnSceneLoaded(World& /*world*/, int /*sceneId*/) {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

}  // namespace lh
