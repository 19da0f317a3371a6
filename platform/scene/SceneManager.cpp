// Scene switches: the build list, deferred and background loads, and what a switch destroys and wakes.
#include "platform/scene/SceneManager.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

namespace lh {

std::vector<SceneManager::BuildScene> SceneManager::DefaultBuildList() {
    return {{"Splash", "splash"}, {"MainMenu", "mainmenu"}, {"GamePlay", "gameplay"}};
}

SceneManager::SceneManager(World& world, const TypeRegistry& registry, std::filesystem::path contentRoot,
                           SaveStore* store)
    : _world(world),
      _store(store),
      _loader(registry, std::move(contentRoot)),
      _buildList(DefaultBuildList()) {}

int SceneManager::BuildIndexOf(std::string_view scene) const {
    for (std::size_t k = 0; k < _buildList.size(); ++k) {
        if (_buildList[k].name == scene || _buildList[k].file == scene) return static_cast<int>(k);
    }
    return -1;
}

std::filesystem::path SceneManager::FileOf(std::string_view scene) const {
    const int index = BuildIndexOf(scene);
    if (index >= 0) return _loader.ScenePath(_buildList[static_cast<std::size_t>(index)].file);
    return _loader.ScenePath(scene);
}

std::string SceneManager::SceneForIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) return std::string();
    return _buildList[static_cast<std::size_t>(buildIndex)].name;
}

void SceneManager::LoadScene(std::string_view scene) {
    _queued.emplace_back(scene);
}

void SceneManager::LoadScene(int buildIndex) {
    const std::string scene = SceneForIndex(buildIndex);
    if (scene.empty()) {
        // Reported like any failed load, so the runner stops on it.
        _lastError = SceneLoadError{"", "", "", "no scene at build position " + std::to_string(buildIndex)};
        _world.GetLog().Error("scene load: " + _lastError->Text());
        return;
    }
    LoadScene(scene);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view scene) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(scene));
    op->_askedBy = _world.CurrentScene();
    _async.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const std::string scene = SceneForIndex(buildIndex);
    if (!scene.empty()) return LoadSceneAsync(scene);
    auto op = std::make_shared<SceneLoadOperation>(std::to_string(buildIndex));
    op->_error = SceneLoadError{"", "", "", "no scene at build position " + std::to_string(buildIndex)};
    Finish(*op);
    return op;
}

SceneLoadResult SceneManager::LoadSceneNow(std::string_view scene) {
    return Switch(std::string(scene));
}

SceneLoadResult SceneManager::LoadSceneNow(int buildIndex) {
    const std::string scene = SceneForIndex(buildIndex);
    if (scene.empty()) {
        SceneLoadResult r;
        r.error = SceneLoadError{"", "", "", "no scene at build position " + std::to_string(buildIndex)};
        return r;
    }
    return Switch(scene);
}

SceneLoadResult SceneManager::Switch(const std::string& scene) {
    SceneLoadResult result;
    SceneDocument doc;
    SceneLoadError error;
    if (!_loader.Parse(FileOf(scene), doc, error) || !Activate(scene, doc, error)) {
        result.error = std::move(error);
        return result;
    }
    for (SceneObject* root : _world.Roots()) {
        if (root->SceneId() == _activeSceneId) result.roots.push_back(root);
    }
    return result;
}

bool SceneManager::Activate(const std::string& scene, const SceneDocument& doc, SceneLoadError& error) {
    const int previousScene = _world.CurrentScene();
    const int sceneId = _nextSceneId++;
    _world.SetCurrentScene(sceneId);
    // The new objects are made before the old ones go, so a bad file leaves the old scene running; none
    // of them wakes until the old scene is gone.
    _world.BeginLoadBatch();
    SceneLoadResult built = _loader.Build(_world, doc);
    if (!built.Ok()) {
        _world.EndLoadBatch();
        _world.SetCurrentScene(previousScene);
        error = std::move(*built.error);
        return false;
    }
    for (SceneObject* root : _world.Roots()) {
        if (root->SceneId() != kPersistentScene && root->SceneId() != sceneId) _world.DestroyImmediate(root);
    }
    _world.EndLoadBatch();

    _activeName = doc.name;
    _activeBuildIndex = BuildIndexOf(scene);
    if (_activeBuildIndex < 0) _activeBuildIndex = BuildIndexOf(doc.name);
    if (_activeBuildIndex >= 0) _activeName = _buildList[static_cast<std::size_t>(_activeBuildIndex)].name;
    _activeSceneId = sceneId;
    _visited.insert(_activeBuildIndex);
    ++_loadCount;
    _world.GetLog().Info("scene loaded: " + _activeName);
    if (_store != nullptr) _store->Checkpoint();
    DropOrphans(_async);
    _world.NotifySceneLoaded(sceneId);
    return true;
}

void SceneManager::DropOrphans(std::vector<std::shared_ptr<SceneLoadOperation>>& ops) {
    // A load held back by a scene that is gone would wait for its activation for ever, and could
    // still switch later if something let it in: nobody is left to do either on purpose.
    std::erase_if(ops, [this](const std::shared_ptr<SceneLoadOperation>& op) {
        if (op->_askedBy == _activeSceneId || op->_askedBy == kPersistentScene || op->_askedBy == 0)
            return false;
        _world.GetLog().Info("scene load: dropped the waiting load of " + op->_scene +
                             " (the scene that asked for it was replaced)");
        op->_dropped = true;
        op->_done = true;
        op->_document.reset();
        if (op->completed) op->completed(*op);
        return true;
    });
}

void SceneManager::Finish(SceneLoadOperation& op) {
    op._done = true;
    op._document.reset();
    if (op._error) {
        _lastError = op._error;
        _world.GetLog().Error("scene load: " + op._error->Text());
    } else {
        op._progress = 1.0f;
    }
    if (op.completed) op.completed(op);
}

void SceneManager::EndFrame(World& /*world*/) {
    // Plain switches first, in the order asked; a later one wins, as each replaces the scene.
    std::vector<std::string> queued;
    queued.swap(_queued);
    for (const std::string& scene : queued) {
        SceneLoadResult r = Switch(scene);
        if (!r.Ok()) {
            _lastError = r.error;
            _world.GetLog().Error("scene load: " + r.error->Text());
        }
    }
    // Background loads: read on the first frame end, switch on a later one once let in. One switch per
    // frame end, so each scene gets at least one frame.
    bool switched = !queued.empty();
    std::vector<std::shared_ptr<SceneLoadOperation>> current;
    current.swap(_async);  // hooks that run below may ask for more
    std::vector<std::shared_ptr<SceneLoadOperation>> still;
    for (auto& op : current) {
        if (!op->_read) {
            op->_read = true;
            op->_document = std::make_unique<SceneDocument>();
            SceneLoadError error;
            if (!_loader.Parse(FileOf(op->_scene), *op->_document, error)) {
                op->_error = std::move(error);
                Finish(*op);
                continue;
            }
            op->_progress = 0.9f;
            still.push_back(op);
            continue;
        }
        if (!op->allowSceneActivation || switched) {
            still.push_back(op);
            continue;
        }
        SceneLoadError error;
        if (!Activate(op->_scene, *op->_document, error)) op->_error = std::move(error);
        switched = true;
        Finish(*op);
    }
    for (auto& op : _async) still.push_back(op);
    _async.swap(still);
    DropOrphans(_async);
}

}  // namespace lh
