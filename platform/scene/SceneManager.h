// The scene manager: the build list, switching scenes at the end of a frame, and background loads.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/scene/SceneLoadOperation.h"
#include "platform/scene/SceneLoadResult.h"
#include "platform/scene/SceneLoader.h"

namespace lh {

class SaveStore;
class TypeRegistry;
class World;

// Loads one scene at a time. A switch destroys every object of the old scene except those kept with
// World::DontDestroyOnLoad (so static instances of the old scene read as absent afterwards), makes the new
// scene's objects, wakes them (all Awakes, then all OnEnables), tells every service the scene is loaded,
// and checkpoints the save store, since a load is a quiet moment.
//
// Scenes are named by their build-list name ("GamePlay"), their build position (2), the stem of a file
// under content/scenes ("test_basics"), or a path ending in ".json". Loads asked for during play happen at
// the end of the frame, as an engine does; LoadSceneNow is for start-up, scripts and tests, between frames.
class SceneManager : public Service {
  public:
    // One scene of the build list.
    struct BuildScene {
        std::string name;  // what the game asks for: "GamePlay"
        std::string file;  // stem under content/scenes: "gameplay"
    };

    // The game's build list: 0 "Splash", 1 "MainMenu", 2 "GamePlay".
    static std::vector<BuildScene> DefaultBuildList();

    // The registry must outlive the manager; the store may be null (tests without a save).
    SceneManager(World& world, const TypeRegistry& registry, std::filesystem::path contentRoot,
                 SaveStore* store = nullptr);

    const std::vector<BuildScene>& BuildList() const { return _buildList; }
    void SetBuildList(std::vector<BuildScene> list) { _buildList = std::move(list); }
    // The build position of a scene name or file stem, or -1 when it is not in the list.
    int BuildIndexOf(std::string_view scene) const;
    // The file a scene name, file stem or path loads from.
    std::filesystem::path FileOf(std::string_view scene) const;

    // Switches to the scene at the end of this frame (or of the next one, between frames).
    void LoadScene(std::string_view scene);
    void LoadScene(int buildIndex);
    // Starts loading in the background; see SceneLoadOperation for how it proceeds.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view scene);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Switches at once (not from inside a frame: use LoadScene there).
    SceneLoadResult LoadSceneNow(std::string_view scene);
    SceneLoadResult LoadSceneNow(int buildIndex);

    // The build position of the active scene, or -1 for a scene outside the build list (or none yet).
    int ActiveSceneBuildIndex() const { return _activeBuildIndex; }
    // The active scene's name ("" before the first load).
    const std::string& ActiveSceneName() const { return _activeName; }
    // The world's id of the active scene's objects (SceneObject::SceneId of its roots).
    int ActiveSceneId() const { return _activeSceneId; }
    // How many scenes have been switched to.
    int LoadCount() const { return _loadCount; }
    // True when this build position has been active at some point in this run.
    bool WasVisited(int buildIndex) const { return _visited.contains(buildIndex); }
    // True while a switch or a background load is waiting for a frame end.
    bool IsLoading() const { return !_queued.empty() || !_async.empty(); }

    // The error of the latest load made at a frame end that failed, handed over once; the runner exits
    // on it. (LoadSceneNow returns its error instead.)
    std::optional<SceneLoadError> TakeLoadError() { return std::exchange(_lastError, std::nullopt); }

    const SceneLoader& Loader() const { return _loader; }

    void EndFrame(World& world) override;
    // Last in the frame end, so the other services finish the frame of the old scene first.
    int Order() const override { return 1000; }

  private:
    std::string SceneForIndex(int buildIndex) const;
    bool Activate(const std::string& scene, const SceneDocument& doc, SceneLoadError& error);
    SceneLoadResult Switch(const std::string& scene);
    void Finish(SceneLoadOperation& op);
    // Drops the waiting loads of scenes that are no longer active.
    void DropOrphans(std::vector<std::shared_ptr<SceneLoadOperation>>& ops);

    World& _world;
    SaveStore* _store;
    SceneLoader _loader;
    std::vector<BuildScene> _buildList;
    std::vector<std::string> _queued;
    std::vector<std::shared_ptr<SceneLoadOperation>> _async;
    std::optional<SceneLoadError> _lastError;
    std::set<int> _visited;
    std::string _activeName;
    int _activeBuildIndex = -1;
    int _activeSceneId = 0;
    int _nextSceneId = 1;
    int _loadCount = 0;
};

}  // namespace lh
