// The memory puzzle: repeat a sequence of four lit buttons out of six.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;
class Text;

// Three seconds after its panel is shown, lights four different buttons one after another, a second
// each, with the buttons covered; then the player repeats them. A wrong press turns that button red and
// offers a retry; the whole sequence right shows the complete panel, whose button hands the success to
// the errand item on the same object. Presses while covered, or past the sequence's end, are ignored.
class MemoryGame : public Component {
    LH_COMPONENT(MemoryGame, Component)
  public:
    std::vector<Ref<Image>> _imageButtons;  // the buttons, numbered from 0 (six are used)
    Ref<Text> _helpText;                    // the instruction line
    Ref<SceneObject> _retryPanel;
    Ref<SceneObject> _completePanel;
    Ref<Image> _blockImage;             // while enabled it covers the buttons and takes every press
    int _gameTurns = 0;                 // steps left in the current phase
    int _totalTurns = 4;                // length of the sequence
    std::vector<int> _numbersSelected;  // the sequence, as button numbers
    std::vector<int> _numbersInput;     // the buttons pressed so far

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<MemoryGame>& t);
    // Shown: covered at once, the sequence starts 3 s later.
    void OnEnable() override;

    // A new sequence: every button white, covered while it is shown.
    void StartGame();
    // Judges one press of button n.
    void CheckResult(int n);
    // The retry button: a new sequence.
    void Retry();
    // The complete panel's button: the errand item is found and the puzzle closes.
    void OnComplete();

  private:
    // Shows the sequence, then opens the buttons.
    Routine Init();
};

}  // namespace lh
