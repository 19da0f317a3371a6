// Reads scene and prefab files (JSON) and makes their objects, components and references.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/SceneDocument.h"
#include "platform/scene/SceneLoadResult.h"

namespace lh {

class SceneObject;
class TypeRegistry;
class World;

// Turns content files into scene objects. A scene file is
//
//   {"name": "GamePlay", "objects": [ OBJECT, … ]}
//
// and an OBJECT is
//
//   {"name": "PC1", "tag": "Station", "active": true, "position": [x, y, z], "rotation": [x, y, z],
//    "scale": [x, y, z], "components": [ {"type": "Renderable", "enabled": true, FIELD: VALUE, …} ],
//    "children": [ OBJECT, … ]}
//
// where only "name" is required; position, rotation (Euler degrees) and scale are local to the parent.
// Component fields go by the names the component lists, in the forms its field types read (numbers,
// [x, y, z], "#rrggbb", lists, bindings {"target": "Path:Type", "method": "Name", "arg": 1}).
//
// References to objects are paths: "Cafe/PC1" (from a root of the scene being loaded, then from the
// objects kept through loads), "Cafe/PC1:PCSlot" (that component on the object or below it), ":PCSlot"
// (the first such component anywhere in the scene), and "./Seat" ("." alone for the root itself): relative
// to the root of the file the reference is written in — a prefab's root inside a prefab file or a prefab
// override, the top-level object it sits under in a scene file. A reference field may name just the
// object when the field's own component type is found on it. Every reference is resolved after all
// objects exist, so forward references work.
//
// A prefab instance is an object with "prefab": NAME, made from content/prefabs/NAME.json (whose top
// level is one OBJECT) and then changed by the instance's own keys: "name", "tag", "active", "position",
// "rotation", "scale"; "components" (fields set on the root's component of that type, or a component
// added when the root has none); "children" (added under the root); and "set", a map of
// "Child/Path:Type.field" (":Type.field" for the root) to a value for fields deeper in the prefab.
//
// Unknown keys, component types or fields, values of the wrong type, references that resolve to nothing,
// malformed JSON and objects nested more than 256 deep are errors that name the file, the object path and
// the field. A failed load makes nothing: what it had made is destroyed before it returns.
class SceneLoader {
  public:
    // The registry must outlive the loader; contentRoot holds scenes/ and prefabs/.
    SceneLoader(const TypeRegistry& registry, std::filesystem::path contentRoot);

    // The file of a scene: NAME.json under scenes/, or NAME itself when it ends in ".json".
    std::filesystem::path ScenePath(std::string_view scene) const;
    // The file of a prefab: NAME.json under prefabs/ (NAME may hold subfolders).
    std::filesystem::path PrefabPath(std::string_view prefab) const;
    const std::filesystem::path& ContentRoot() const { return _contentRoot; }
    const TypeRegistry& Registry() const { return _registry; }

    // Reads a scene file and every prefab it uses; checks the JSON but makes no objects.
    bool Parse(const std::filesystem::path& file, SceneDocument& out, SceneLoadError& error) const;
    // The same for scene text already in memory; `fileLabel` names it in errors.
    bool ParseText(std::string_view text, const std::string& fileLabel, SceneDocument& out,
                   SceneLoadError& error) const;

    // Makes a parsed scene's objects as roots of the world's current scene. The caller keeps a load
    // batch open around it (World::BeginLoadBatch) so that nothing wakes before it is ready.
    SceneLoadResult Build(World& world, const SceneDocument& document) const;

    // Parses and builds a scene file and wakes its objects (tests, tools, additive loads).
    SceneLoadResult Load(World& world, const std::filesystem::path& file) const;
    // The same for scene text in memory.
    SceneLoadResult LoadText(World& world, std::string_view text, const std::string& fileLabel) const;

    // Makes one instance of a prefab under a parent (null for a root) and wakes it: what spawners use
    // when the template isn't already in the scene.
    SceneLoadResult InstantiatePrefab(World& world, std::string_view prefab, SceneObject* parent) const;

  private:
    // Reads the prefab files a node and its children use; depth counts the objects above it.
    bool ReadPrefabs(const nlohmann::json& node, SceneDocument& doc, const std::string& usedIn, int depth,
                     SceneLoadError& error) const;

    const TypeRegistry& _registry;
    std::filesystem::path _contentRoot;
};

}  // namespace lh
