// The appearing animation of something newly put in the world: a bought PC part or decoration.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Sits on the root of every part template and every decoration that is bought. When the object is
// shown after a purchase, one of its children (the part's model, a decoration's model) gets an
// animation controller playing the appearing animation. A pooled copy that appeared before keeps the
// controller it got then, which plays the appearing animation again.
class ObjectSpawn : public Component {
    LH_COMPONENT(ObjectSpawn, Component)
  public:
    // The appearing animation: the state the added controller plays.
    std::string _animation = "Appear";
    // Set once a child of this object has been given the appearing animation; read by scripts and the
    // inspector to tell a part placed at a scene start (never animated) from a bought one.
    bool appearing = false;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ObjectSpawn>& t);
    // Gives child `index` the appearing animation: a controller playing it, or, where it has the
    // controller already, the animation played again.
    void Init(int index);
};

}  // namespace lh
