// A sign over something in the world the player acts on, and the ring on the floor where they act.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// While live, a front end draws `text` on a tag of `color` at `height` metres above the point `over`
// (in the object's own frame; its origin by default), no tag while the text is empty; and, when `ring` is
// above zero, a ring of that radius in metres on the floor
// under the object: the spot where the player acts on it. The game sets what it says; the front end
// reads nothing else about the object.
class Marker : public Component {
    LH_COMPONENT(Marker, Component)
  public:
    std::string text;
    Color color{0.9f, 0.9f, 0.9f, 1.0f};
    float height = 2.2f;  // m above `over`
    Vector3 over{0.0f};   // where the sign stands, in the object's frame (a station's desk beside its spot)
    float ring = 0.0f;    // m; 0 draws no ring
    float reach = 30.0f;  // m from the eye within which the sign shows
    Color ringColor{1.0f, 0.85f, 0.2f, 1.0f};

    static void Describe(TypeBuilder<Marker>& t);

    // Says `value` on a tag of `tint`, seen from up to `seenFrom` metres away.
    void Show(std::string value, const Color& tint, float seenFrom);
};

}  // namespace lh
