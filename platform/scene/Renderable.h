// The render primitive the desktop draws for an object: a shape, a size and a flat colour.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// The shapes the desktop renderer knows. Scene files may name them ("Box") or give their number.
enum class RenderShape { Box = 0, Cylinder = 1, Capsule = 2, Sphere = 3, Plane = 4 };

// What an object looks like on the desktop until real models exist: one flat-shaded primitive centred on
// the object, turned and scaled with it. The desktop draws every one whose object is active.
class Renderable : public Component {
    LH_COMPONENT(Renderable, Component)
  public:
    RenderShape shape = RenderShape::Box;
    // m, the primitive's extent before the object's scale: a box's edges, a cylinder's or capsule's
    // diameter (x, z) and height (y), a sphere's diameter (x), a plane's width (x) and depth (z).
    Vector3 size{1.0f, 1.0f, 1.0f};
    Color color{0.8f, 0.8f, 0.8f, 1.0f};

    // The shape's name as scene files write it ("Box"), or "" for a number outside the list.
    static const char* ShapeName(RenderShape shape);
    static void Describe(TypeBuilder<Renderable>& t);
};

}  // namespace lh
