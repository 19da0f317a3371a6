// Text of scene load errors.
#include "platform/scene/SceneLoadError.h"

namespace lh {

std::string SceneLoadError::Text() const {
    std::string out = file.empty() ? std::string("scene") : file;
    if (!objectPath.empty()) out += ": object '" + objectPath + "'";
    if (!field.empty()) out += ": field '" + field + "'";
    out += ": " + message;
    return out;
}

}  // namespace lh
