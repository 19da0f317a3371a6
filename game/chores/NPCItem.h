// The thing a townsperson's errand asks the player to find, or the puzzle panel that stands for it.
#pragma once

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Shown and armed with the errand's completion when the player accepts the errand; found by the
// player (or its puzzle solved), it shows the townsperson-task-complete panel and runs the completion
// once, then hides. Hidden by anything before that, it forgets the completion.
class NPCItem : public Component {
    LH_COMPONENT(NPCItem, Component)
  public:
    Interatcions simpleInteract;  // the errand's completion, while armed

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<NPCItem>& t);
    // Hidden: an errand whose item went away is no longer completed by it.
    void OnDisable() override;

    // Shows the item; a given completion replaces the one held, none keeps it.
    void Init(Interatcions callback);
    // The player reached the item: the completion panel and the completion, once, if armed.
    void OnPlayerFound();
    // The same as OnPlayerFound.
    void onTaskComplete();
    // True while a completion is armed.
    bool IsArmed() const { return static_cast<bool>(simpleInteract); }
};

}  // namespace lh
