// One wire of the wiring board, drawn between its two ends.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class LineBetween;

// Keeps its line between its two ends every frame, so a wire follows a dragged end and stays where
// its connection was made.
class Wire : public Component {
    LH_COMPONENT(Wire, Component)
  public:
    Ref<SceneObject> _start;
    Ref<SceneObject> _end;
    Ref<LineBetween> _wire;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Wire>& t);
    // Puts the line's ends on the two points.
    void Update() override;
};

}  // namespace lh
