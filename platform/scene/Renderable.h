// What the desktop draws for an object: a primitive (shape, size, colour) or a model, with a material.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// The shapes the desktop renderer knows. Scene files may name them ("Box") or give their number.
enum class RenderShape { Box = 0, Cylinder = 1, Capsule = 2, Sphere = 3, Plane = 4 };

// What an object looks like on the desktop, which draws every one whose object is active:
//   - a model (content/models/NAME.gltf) when `model` is set: drawn at its own size in metres, turned
//     and scaled with the object, standing on the bottom of the primitive's box (its origin, the middle
//     of its foot print, at the centre of that box's bottom face; for a plane, at the object). So a
//     renderable centred on its object, as colliders are, takes a model by naming it. The primitive is
//     what is drawn when the model can't be loaded;
//   - otherwise one primitive centred on the object, turned and scaled with it.
// Its look is the named `material` (Materials) when one is set and exists, else the flat `color`.
// Headless runs read these fields but load no model and no texture.
class Renderable : public Component {
    LH_COMPONENT(Renderable, Component)
  public:
    RenderShape shape = RenderShape::Box;
    // m, the primitive's extent before the object's scale: a box's edges, a cylinder's or capsule's
    // diameter (x, z) and height (y), a sphere's diameter (x), a plane's width (x) and depth (z).
    Vector3 size{1.0f, 1.0f, 1.0f};
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    std::string model;     // a model's name, "" for the primitive
    std::string material;  // a material's name (Materials), "" for the flat colour

    // The shape's name as scene files write it ("Box"), or "" for a number outside the list.
    static const char* ShapeName(RenderShape shape);
    static void Describe(TypeBuilder<Renderable>& t);
};

}  // namespace lh
