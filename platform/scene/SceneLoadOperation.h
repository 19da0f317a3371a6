// A scene being loaded in the background, which the game may hold back until it is ready to switch.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/SceneDocument.h"
#include "platform/scene/SceneLoadError.h"

namespace lh {

// Handed out by SceneManager::LoadSceneAsync. The file is read on the first frame end after the request
// and progress then rests at 0.9 until `allowSceneActivation` is set; the switch itself happens at a
// later frame end, after which IsDone() is true and progress is 1. A load that fails is done too, with
// Error() set and the old scene left in place. A load still waiting when the scene that asked for it is
// replaced by another is dropped: it never switches, and it is done with Dropped() set.
class SceneLoadOperation {
  public:
    explicit SceneLoadOperation(std::string scene) : _scene(std::move(scene)) {}

    // While false the loaded scene waits at 0.9 (a loading screen finishing its animation).
    bool allowSceneActivation = true;
    // Runs once when the operation is done, failed or not.
    std::function<void(SceneLoadOperation&)> completed;

    // 0 before the file is read, 0.9 while ready and held back, 1 once the scene is active.
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // What went wrong, when the load failed.
    const std::optional<SceneLoadError>& Error() const { return _error; }
    // The scene asked for, as given (a name, a file, or a build position as text).
    const std::string& Scene() const { return _scene; }
    // True when the scene that asked for the load went away before it switched.
    bool Dropped() const { return _dropped; }

  private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0.0f;
    bool _done = false;
    bool _read = false;
    bool _dropped = false;
    int _askedBy = 0;  // the scene active when the load was asked for
    std::optional<SceneLoadError> _error;
    std::unique_ptr<SceneDocument> _document;  // kept between reading and activation
};

}  // namespace lh
