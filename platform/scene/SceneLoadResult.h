// The outcome of loading a scene or a prefab: the objects made, or the error.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/SceneLoadError.h"

namespace lh {

class SceneObject;

// Either the root objects a load made (in file order) or why it made none: a failed load leaves nothing
// behind.
struct SceneLoadResult {
    std::vector<SceneObject*> roots;
    std::optional<SceneLoadError> error;

    bool Ok() const { return !error.has_value(); }
};

}  // namespace lh
