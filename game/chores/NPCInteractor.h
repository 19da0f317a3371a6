// A townsperson's one-off errand: the request, the item it asks for and the reward task it earns.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class NPCItem;

// On a child of a townsperson. The player coming near hears the request in the hub's chat box;
// accepting it shows and arms the item; finding the item saves the errand as done under the
// townsperson's name, earns the reward task and sends the townsperson away for good.
class NPCInteractor : public Component {
    LH_COMPONENT(NPCInteractor, Component)
  public:
    std::string Msg;           // the request shown in the chat box
    Ref<NPCItem> _itemToFind;  // the item the errand asks for
    std::string Key;           // the saved key: the townsperson's name, set when the scene starts
    int TaskIndex = 0;         // the reward task this errand earns

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<NPCInteractor>& t);
    // A done errand hides its townsperson; an open one hides its item until accepted.
    void Start() override;

    // The townsperson speaks: the voice and the request in the chat box.
    void LoadMsg();
    // The request accepted: the item is shown and armed with this errand's completion.
    void OnTaskAccepted();

  private:
    // The errand is done: saved, rewarded, and the townsperson leaves.
    void CompleteErrand();
    // The townsperson's scene object (the interactor's parent, or its own when it has none).
    SceneObject& Townsperson() const;
};

}  // namespace lh
