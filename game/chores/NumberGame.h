// The number puzzle: press the numbers 1 to 12 in order on a shuffled grid.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;

// Three seconds after its panel is shown, writes 1 to 12 on its twelve buttons in a random order; the
// player presses them from 1 up. A wrong press (an already green button too) turns it red and offers a
// retry with a new shuffle; pressing 12 last shows the complete panel, whose button hands the success
// to the errand item on the same object.
class NumberGame : public Component {
    LH_COMPONENT(NumberGame, Component)
  public:
    std::vector<Ref<Image>> _imageButtons;  // the twelve buttons; each has a Text as its first child
    Ref<SceneObject> _retryPanel;
    Ref<SceneObject> _completePanel;
    Ref<Image> _blockImage;             // while enabled it takes every press
    std::vector<int> _numbersSelected;  // the number on each button, by position
    std::vector<int> _numbersInput;     // cleared at each start
    int numberCheck = 1;                // the next number to press

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<NumberGame>& t);
    // Shown: covered at once, the grid is dealt 3 s later.
    void OnEnable() override;

    // Every button white and a new grid.
    void StartGame();
    // Deals the numbers and opens the buttons.
    void Init();
    // Judges one press of button n.
    void CheckResult(int n);
    // The retry button: a new grid.
    void Retry();
    // The complete panel's button: the errand item is found and the puzzle closes.
    void OnComplete();
};

}  // namespace lh
