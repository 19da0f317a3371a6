// What went wrong loading a scene or prefab file, and where.
#pragma once

#include <string>

namespace lh {

// A load error names the file, the object path inside it and the field, so content authors can go
// straight to the line. Any part may be empty when it does not apply (a file that is not JSON has no
// object yet).
struct SceneLoadError {
    std::string file;        // as the loader was given it, e.g. content/scenes/gameplay.json
    std::string objectPath;  // "Cafe/PC1/Slot"
    std::string field;       // "PCSlot._seat", "position", "type"
    std::string message;     // what was wrong

    // "file: object 'path': field 'name': message", leaving out the parts that are empty.
    std::string Text() const;
};

}  // namespace lh
