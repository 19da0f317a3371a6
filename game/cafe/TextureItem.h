// One wall paint or floor texture entry of the tablet, bought once for 500.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// A texture entry. The first of each list is owned from the start; any other costs 500 once (saved under
// "KeyTexture" + "True" for floors or "False" for walls + its index) and reads "Sellect" from then on.
// Choosing a wall paint paints the cafe's walls; floor textures are bought and remembered only.
class TextureItem : public Component {
    LH_COMPONENT(TextureItem, Component)
  public:
    Ref<Text> _price;      // the entry's label; "Sellect" once owned
    int Index = 0;         // the paint or texture index
    bool isFloor = false;  // a floor texture rather than a wall paint
    bool isFree = false;   // applies without being bought
    int isLocked = 0;      // 1 once owned, 0 before (the name says the opposite)
    std::string key;       // its saved key, built when the scene starts

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<TextureItem>& t);
    // Builds its key and reads whether it is owned.
    void Start() override;

    // The entry's button: buys it if needed, then applies it.
    void OnClick();

  private:
    // Paints the walls (a wall paint only).
    void setTexture();
};

}  // namespace lh
