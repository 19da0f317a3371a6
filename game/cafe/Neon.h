// The cafe's neon sign and its chosen colour.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The neon sign on the cafe's wall: hidden until a colour is chosen once (saved under
// "Key_sellectedNeon"), then lit in the last chosen colour, tube and glow alike.
class Neon : public Component {
    LH_COMPONENT(Neon, Component)
  public:
    std::string _neonSprite;      // the glow's material
    std::string _neonMesh;        // the tube's material
    int _currentColorIndex = -1;  // the chosen colour; -1 for none
    Ref<SceneObject> _neon;       // the sign
    std::vector<Color> _colors;   // the colours, by index

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Neon>& t);
    // Lights the sign in the saved colour, if one was chosen.
    void OnEnable() override;

    // Chooses colour `index`, saves it and lights the sign in it.
    void setCurrentNeon(int index);
    // True when colour `index` exists.
    bool HasColor(int index) const;

  private:
    // Reads the saved colour.
    void GetColor();
    // Shows the sign in the current colour.
    void SetColor();
};

}  // namespace lh
