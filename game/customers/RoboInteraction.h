// The cash robot's offer spot.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Marks the trigger of the cash robot's offer, shown while the robot is not bought. It reacts to no
// one: the offer's panel and its buy button are laid out in the scene.
class RoboInteraction : public Component {
    LH_COMPONENT(RoboInteraction, Component)
};

}  // namespace lh
