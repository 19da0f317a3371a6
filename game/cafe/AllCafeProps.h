// The cafe's props: which were bought, bringing them out, and showing new ones after the tablet closes.
#pragma once

#include <string>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class CafePropsPurchase;

// Every prop that can stand in the cafe (air conditioners, paintings, flowers, hanging lights), hidden
// until bought. Bought ones come out the first time the door opens in a scene; those bought during a
// visit to the tablet are shown one by one with the showcase camera once it closes. The entry at
// position i of `_allPropsItem` buys the prop at position i of `_allProps`.
class AllCafeProps : public Component {
    LH_COMPONENT(AllCafeProps, Component)
  public:
    std::vector<Ref<SceneObject>> _allProps;            // the props, by index
    std::vector<Ref<CafePropsPurchase>> _allPropsItem;  // the entries that buy them, same order
    std::vector<Ref<SceneObject>> _propsPurchased;      // bought since the tablet last closed, in order

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<AllCafeProps>& t);

    // Prop `index` of kind `_type` was bought: saved, and shown when the tablet closes.
    void OnItemPurchased(int index, CafeItems _type);
    // Shows every prop whose purchase is saved.
    void CheckForItemToSpawn();
    // The same as CheckForItemToSpawn.
    void OnInit();
    // The tablet closed: completes the tablet's guided task, and shows what was bought.
    void OnPCClosed();
    // A tab of the tablet's side bar was clicked: the click sound.
    void OnSideBarClicke(int i);
    // True when prop `index` exists.
    bool HasProp(int index) const;
    // The saved key of decoration `index` of kind `type`: "Props" + kind + index (1 once bought).
    static std::string PropKey(CafeItems type, int index);

  private:
    // Shows the props bought in this visit one second apart, then gives the view back.
    Routine PropsSpawning();
};

}  // namespace lh
