// The cafe's appearance and identity, as far as leaving customers reach it: their comment.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Knows what the cafe has and lacks, and turns a leaving customer's visit into a comment for the
// reviews. The comments themselves come with the reviews; for now a visit's end is only heard.
class InternetCafeManager : public Component {
    LH_COMPONENT(InternetCafeManager, Component)
  public:
    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<InternetCafeManager>& t);
    // A leaving customer posts one comment about the cafe.
    void GetRandomBadComent();
    // Names the cafe: saved at once under "KeyafeName".
    void setCafeName(std::string name);
};

}  // namespace lh
