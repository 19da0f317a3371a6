// The cafe's recycle bin, with the arrow that points at it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Where thrown rubbish lands. Its arrow shows while the player has rubbish in reach.
class RecycleBin : public Component {
    LH_COMPONENT(RecycleBin, Component)
  public:
    Ref<SceneObject> _arrow;  // the arrow over the bin

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<RecycleBin>& t);
    // Shows or hides the arrow.
    void ShowArrow(bool shown);
};

}  // namespace lh
