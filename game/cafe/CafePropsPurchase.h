// One decoration entry of the cafe tablet: a prop, a neon colour, a wall paint or an enlargement.
#pragma once

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// An entry button of the tablet. Its position among its siblings is its `Index`, which picks the prop,
// the neon colour, the paint or the wall section it buys; it is bought once (saved under "Props" + kind
// + index) and from then on applies again for free. During the tablet's guided task only the first neon
// and the first paint act, and they cost nothing.
class CafePropsPurchase : public Component {
    LH_COMPONENT(CafePropsPurchase, Component)
  public:
    int Price = 0;                      // cash
    int Index = 0;                      // position among its siblings, taken each time it shows
    Ref<Text> _price;                   // the price, or "Item Purchased" once bought
    CafeItems _type = CafeItems::Null;  // what it buys

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CafePropsPurchase>& t);
    // Takes its index and shows its price or that it is bought.
    void OnEnable() override;

    // The entry's button: buys (or applies again) what it offers.
    void ItemPurchase();

  private:
    // Shows the price, or "Item Purchased" once bought.
    void isItemPurchased();
    // True while not bought.
    bool CheckIsNotpurchasesd() const;
    // Gives the cafe's neon this entry's colour.
    void ApplyNeonMat();
    // Paints the cafe's walls with this entry's paint.
    void ApplyWallTexture();
    // True when what this entry buys exists in the scene, so a purchase can be applied; an error line
    // names what is missing otherwise.
    bool CanApply() const;
    // Saves the entry as bought.
    void MarkBought();
    // Puts what the entry bought into the cafe (a wall section only when `justBought`) and tells the
    // cafe's manager.
    void Apply(bool justBought);
};

}  // namespace lh
