// Recognises software GL drivers by their renderer string.
#include "frontend/desktop/GlDriver.h"

#include <cstring>
#include <initializer_list>

#include <epoxy/gl.h>

namespace lh {

bool IsSoftwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (std::strstr(renderer, name) != nullptr) return true;
    }
    return false;
}

}  // namespace lh
