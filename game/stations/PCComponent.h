// One entry of the PC shop's catalogue: a part kind and a model, with its price.
#pragma once

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class PcPurchaseShop;
class Text;

// An entry button of the catalogue. Each time it shows it writes its price and greys itself out while
// the guided chain allows only the first model of each kind; a click picks its part in the shop and
// moves the selection colour onto it. Its object carries the entry's Button and Image.
class PCComponent : public Component {
    LH_COMPONENT(PCComponent, Component)
  public:
    PcComponents _selfType = PcComponents::Table;
    int _selfIndex = 0;                               // the model's index in its kind's catalogue list
    Ref<Text> _selfPrice;                             // shows what the model costs
    Ref<PcPurchaseShop> _mangershop;                  // found in the scene on the first click
    Color _defualtColor;                              // the entry's colour when not selected
    Color _selectedColor{0.45f, 0.85f, 0.45f, 1.0f};  // and when selected

    static void Describe(TypeBuilder<PCComponent>& t);
    // Writes the price, sets whether the entry can be clicked and gives it its plain colour.
    void OnEnable() override;

    // The entry button's action: picks this part in the shop.
    void OnClick();
    // Gives the entry its selected (true) or plain (false) colour.
    void SetSellectedSprite(bool state);
};

}  // namespace lh
