// Life blocks shared by objects and their references.
#include "platform/core/Object.h"

namespace lh {

Object::Object() : _life(new LifeBlock{this, 1}) {}

Object::~Object() {
    _life->target = nullptr;
    if (--_life->refs == 0) delete _life;
}

}  // namespace lh
