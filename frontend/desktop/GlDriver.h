// Facts about the GL driver behind the current context that the front end adapts to.
#pragma once

namespace lh {

// True when the current GL context rasterises on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
// Multisampling costs such a driver a full pass per sample, so the window drops it there.
bool IsSoftwareRasteriser();

}  // namespace lh
