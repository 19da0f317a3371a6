// A row of six tabs that shows one part kind's catalogue entries at a time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;

// The shop's tab row (the cafe tablet keeps a second one for its own tabs). Tabs are numbered 0 table,
// 1 chair, 2 monitor, 3 CPU, 4 mouse, 5 keyboard — mouse before keyboard, unlike the part kinds. The
// open tab's head turns green and its content shows; the row remembers its open tab while hidden.
class ShopSellector : public Component {
    LH_COMPONENT(ShopSellector, Component)
  public:
    // The six tab heads.
    Ref<Image> _topTable;
    Ref<Image> _topChair;
    Ref<Image> _topMonitor;
    Ref<Image> _topCpu;
    Ref<Image> _topMouse;
    Ref<Image> _topKeyboard;
    // The six tab contents.
    Ref<SceneObject> _contentTable;
    Ref<SceneObject> _contentChair;
    Ref<SceneObject> _contentMonitor;
    Ref<SceneObject> _contentCpu;
    Ref<SceneObject> _contentMouse;
    Ref<SceneObject> _contentKeyboard;
    int _lastEnable = -1;        // the open tab, 0..5; -1 = none
    bool DonotEnableOn = false;  // the next showing of the row leaves the tabs as they are

    static void Describe(TypeBuilder<ShopSellector>& t);
    // Opens the first tab each time the row is shown, except during the tablet's guided task or when
    // told not to once.
    void OnEnable() override;

    // Opens tab `currentToEnable` and closes the one that was open (the tab heads' action).
    void OnTopBarCicked(int currentToEnable);
    // Colours tab `index`'s head and shows or hides its content; other numbers only write the log line.
    void SetState(int index, bool v);
};

}  // namespace lh
