// The task chain as the cafe's first systems see it: the task banner and the current task index.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// Shows the current task in the banner at the top of the screen and knows which guided task the player
// is on. Until the guided chain is in, the game is always in free play.
class LevelManager : public Component {
    LH_COMPONENT(LevelManager, Component)
  public:
    // The gameplay scene's task chain; the first one stays, later ones remove themselves.
    static inline Ref<LevelManager> i;

    // The task line; its parent object is the banner.
    Ref<Text> _taskText;
    // 0 to 4 are the guided tasks; anything higher is free play.
    int _currentTaskIndex = 5;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<LevelManager>& t);
    // Registers as the scene's task chain unless one is already there.
    void Awake() override;
    // Shows the banner with this text; from task 4 on the line is set at size 26.
    void ShowTask(std::string_view text);
    // Hides the banner.
    void HideTask();
};

}  // namespace lh
