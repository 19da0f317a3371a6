// A scene file read into memory with every prefab it uses, before any object is made.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace lh {

// The parsed form of a scene: reading and checking the JSON is the slow part of a load, so a scene
// loaded in the background does this first and makes its objects only when it is let in.
struct SceneDocument {
    // One prefab file the scene (or another prefab) instantiates.
    struct Prefab {
        std::string file;     // as shown in errors
        nlohmann::json root;  // the prefab's one root object
    };

    std::string name;     // the scene's name ("GamePlay"); the file's stem unless the file names it
    std::string file;     // as shown in errors
    nlohmann::json root;  // the whole file: {"name": …, "objects": [ … ]}
    std::map<std::string, Prefab, std::less<>> prefabs;  // by prefab name
};

}  // namespace lh
