// Text standing in the world (prices over shelves, names over customers, floating coin amounts).
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// A text drawn at its object's world position, facing the camera, while the component is live.
class Text3D : public Component {
    LH_COMPONENT(Text3D, Component)
  public:
    std::string text;
    Color color;
    float size = 0.3f;  // height of a line, world units

    static void Describe(TypeBuilder<Text3D>& t);

    // Replaces the text shown.
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace lh
