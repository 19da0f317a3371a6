// Marks an area that customers on their way out are turned away from.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Sits on a trigger area tagged "Restricted" (the back office, the street behind the counter). A
// customer walking home that enters it is sent back toward where its visit began.
class RestrictedEntery : public Component {
    LH_COMPONENT(RestrictedEntery, Component)
  public:
    // A point outside the area; customers look it up but are sent to their own start point.
    Ref<SceneObject> _safePoint;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<RestrictedEntery>& t);
};

}  // namespace lh
