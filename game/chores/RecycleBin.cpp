// The recycle bin's arrow.
#include "game/chores/RecycleBin.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

// Lets other components switch the bin's arrow on and off by reference or by method name; an unset
// arrow is ignored.
LH_DEFINE_COMPONENT(RecycleBin)

void RecycleBin::Describe(TypeBuilder<RecycleBin>& t) {
    t.Field("_arrow", &RecycleBin::_arrow).Method("ShowArrow", &RecycleBin::ShowArrow);
}

void RecycleBin::ShowArrow(bool shown) {
    if (SceneObject* arrow = _arrow.Get()) arrow->SetActive(shown);
}

}  // namespace lh
