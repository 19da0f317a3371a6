// Where the character's hands and eyes reach for.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace lh {

// The hand and look targets of a character, for the desktop front end to pose toward: the game sets
// them (a hand on the mop handle, eyes on the customer being served) and switches the reaching on and
// off. Nothing here moves anything.
class IKControl : public Component {
    LH_COMPONENT(IKControl, Component)
  public:
    bool ikActive = false;          // hands and head reach for the targets while on
    Ref<SceneObject> rightHandObj;  // what the right hand holds on to; none: the hand hangs
    Ref<SceneObject> leftHandObj;   // what the left hand holds on to
    Ref<SceneObject> lookObj;       // what the head turns to

    // Lists the fields scene files set and the methods scripts call.
    static void Describe(TypeBuilder<IKControl>& t);
    // Switches the reaching on or off.
    void SetIKActive(bool active) { ikActive = active; }
    // True when the reaching is on and there is something to reach for.
    bool IsReaching() const { return ikActive && (rightHandObj || leftHandObj || lookObj); }
};

}  // namespace lh
